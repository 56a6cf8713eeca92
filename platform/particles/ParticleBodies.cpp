#include "platform/particles/ParticleBodies.h"

#include <algorithm>
#include <cmath>

#include "platform/particles/ParticleTypes.h"

namespace tess {

namespace {

// Share of a fixture's friction that a particle of each kind feels against it: grains grip,
// thick liquid drags a little, water slides.
constexpr float kPowderWallFriction = 1.0f;
constexpr float kViscousWallFriction = 0.3f;

float wallFriction(uint32_t flags, float fixtureFriction) {
  if (flags & particle_flags::kPowder) return kPowderWallFriction * fixtureFriction;
  if (flags & particle_flags::kViscous) return kViscousWallFriction * fixtureFriction;
  return 0.0f;
}

// The rows of a band that a span of cells covers, inclusive (empty when cy1 < cy0).
GridSpan clipToBand(GridSpan s, const GridBand& b) {
  s.cy0 = std::max(s.cy0, b.row0);
  s.cy1 = std::min(s.cy1, b.row1 - 1);
  return s;
}

}  // namespace

class ParticleBodies::Query : public b2QueryCallback {
 public:
  Query(ParticleBodies& owner, const b2AABB& box) : owner_(owner), box_(box) {}
  bool ReportFixture(b2Fixture* f) override {
    if (f->IsSensor()) return true;
    const b2Shape* shape = f->GetShape();
    const int32 children = shape->GetChildCount();
    if (shape->GetType() == b2Shape::e_chain) {
      // The broad phase reports a chain once per child proxy: take its children once.
      auto& seen = owner_.chains_;
      if (std::find(seen.begin(), seen.end(), f) != seen.end()) return true;
      seen.push_back(f);
    }
    b2Body* body = f->GetBody();
    const bool dynamic = body->GetType() == b2_dynamicBody;
    float invMass = 0.0f, invInertia = 0.0f;
    if (dynamic) {
      const float m = body->GetMass();
      const b2Vec2 lc = body->GetLocalCenter();
      const float ic = body->GetInertia() - m * b2Dot(lc, lc);
      invMass = m > 0.0f ? 1.0f / m : 0.0f;
      invInertia = ic > 0.0f ? 1.0f / ic : 0.0f;
    }
    for (int32 c = 0; c < children; ++c) {
      if (children > 1 && !b2TestOverlap(f->GetAABB(c), box_)) continue;
      owner_.children_.push_back(Child{f, body, ShapeProbe(*shape, c), body->GetTransform(),
                                       f->GetAABB(c), body->GetWorldCenter(), f->GetFriction(),
                                       invMass, invInertia, body->GetType() != b2_staticBody,
                                       dynamic});
    }
    return true;
  }

 private:
  ParticleBodies& owner_;
  b2AABB box_;
};

void ParticleBodies::clear() {
  children_.clear();
  chains_.clear();
  for (Band& b : bands_) {
    contactRoom_ = std::max({contactRoom_, b.contacts.capacity(), b.dynamicContacts.capacity(), b.hits.capacity()});
    b.contacts.clear();
    b.dynamicContacts.clear();
    b.hits.clear();
  }
  contactCount_ = 0;
}

void ParticleBodies::gather(b2World& world, const ParticleGrid& grid, float margin) {
  clear();
  if (bands_.size() < size_t(ParticleGrid::kMaxBands)) bands_.resize(size_t(ParticleGrid::kMaxBands));
  bandCount_ = grid.bandCount();
  moved_.resize(grid.cellStart()[grid.cols() * grid.rows()]);
  // Every band in use gets the room the fullest band has needed so far (bands shift with the
  // liquid; one that had to grow would otherwise allocate again and again).
  for (int32_t b = 0; b < bandCount_; ++b) {
    Band& band = bands_[size_t(b)];
    band.contacts.reserve(contactRoom_);
    band.dynamicContacts.reserve(contactRoom_);
    band.hits.reserve(contactRoom_);
  }
  b2AABB box;
  box.lowerBound.Set(grid.minX() - margin, grid.minY() - margin);
  box.upperBound.Set(grid.maxX() + margin, grid.maxY() + margin);
  Query q(*this, box);
  world.QueryAABB(&q, box);
}

void ParticleBodies::findContacts(const ParticleStore& p, const ParticleGrid& grid,
                                  const BodyStep& s, int32_t b, float* density) {
  if (children_.empty()) return;
  Band& band = bands_[size_t(b)];
  const GridBand& gb = grid.band(b);
  const float reach = 0.5f * s.diameter;
  const float inv2 = 2.0f / s.diameter;
  const float* x = p.x.data();
  const float* y = p.y.data();
  const uint32_t* start = grid.cellStart();
  const int32_t cols = grid.cols();
  for (uint32_t ci = 0; ci < uint32_t(children_.size()); ++ci) {
    const Child& c = children_[ci];
    const float bx0 = c.box.lowerBound.x - reach, by0 = c.box.lowerBound.y - reach;
    const float bx1 = c.box.upperBound.x + reach, by1 = c.box.upperBound.y + reach;
    const GridSpan span = clipToBand(grid.span(bx0, by0, bx1, by1), gb);
    if (span.cx1 < span.cx0 || span.cy1 < span.cy0) continue;
    std::vector<Contact>& out = c.dynamic ? band.dynamicContacts : band.contacts;
    for (int32_t cy = span.cy0; cy <= span.cy1; ++cy) {
      const uint32_t i0 = start[cy * cols + span.cx0];
      const uint32_t i1 = start[cy * cols + span.cx1 + 1];
      for (uint32_t i = i0; i < i1; ++i) {
        const float px = x[i], py = y[i];
        if (px < bx0 || px > bx1 || py < by0 || py > by1) continue;
        const b2Vec2 pL = b2MulT(c.xf, b2Vec2(px, py));
        // The particle stands where the last step left it: on the right side of any edge.
        const SurfaceDistance sd = c.probe.distance(pL, pL);
        if (!(sd.distance < reach)) continue;
        // The wall acts as a mirror particle at twice the distance.
        const float w = std::clamp(1.0f - sd.distance * inv2, 0.0f, 1.0f);
        density[i] += s.wallWeight * w * w;
        const b2Vec2 n = b2Mul(c.xf.q, sd.normal);
        const b2Vec2 point = b2Vec2(px, py) - sd.distance * n;
        out.push_back({i, ci, w, n, point});
      }
    }
  }
}

void ParticleBodies::pressStatic(ParticleStore& p, const BodyStep& s, const float* pressure,
                                 const PairPush& push, uint8_t* support, int32_t b) {
  if (children_.empty()) return;
  pressBand(p, s, pressure, push, support, bands_[size_t(b)].contacts, false);
}

void ParticleBodies::pressDynamic(ParticleStore& p, const BodyStep& s, const float* pressure,
                                  const PairPush& push, uint8_t* support) {
  if (children_.empty()) return;
  int32_t n = 0;
  for (int32_t b = 0; b < bandCount_; ++b) {
    pressBand(p, s, pressure, push, support, bands_[size_t(b)].dynamicContacts, true);
    n += int32_t(bands_[size_t(b)].contacts.size() + bands_[size_t(b)].dynamicContacts.size());
  }
  contactCount_ = n;
}

void ParticleBodies::pressBand(ParticleStore& p, const BodyStep& s, const float* pressure,
                               const PairPush& push, uint8_t* support,
                               const std::vector<Contact>& contacts, bool dynamic) {
  float* vx = p.vx.data();
  float* vy = p.vy.data();
  const uint32_t* fl = p.flags.data();
  const float mp = s.particleMass;
  for (const Contact& c : contacts) {
    const uint32_t i = c.particle;
    const Child& child = children_[c.child];
    const float w = c.weight;
    // The mirror image has the particle's own pressure and closes at twice its speed. Grains
    // only touch: the hard contact below holds them, without a spring.
    const bool grain = (fl[i] & particle_flags::kPowder) != 0;
    float h = grain ? 0.0f : 2.0f * pressure[i] * std::min(w, push.plateau) + push.repulse * w * w;
    h = s.wallWeight * std::min(h, push.maxPush);
    const b2Vec2 vb = child.moving ? child.body->GetLinearVelocityFromWorldPoint(c.point) : b2Vec2(0, 0);
    const float vn = (vx[i] - vb.x) * c.normal.x + (vy[i] - vb.y) * c.normal.y;
    // Grains stop dead on what they touch, so that a heap stands on a still floor.
    h += grain ? 0.5f * (std::fabs(vn) - vn) : 2.0f * push.damp * w * (std::fabs(vn) - vn);
    // A particle pressed onto a floor (a surface facing against gravity) rests on it.
    if (c.normal.x * s.gravityX + c.normal.y * s.gravityY < -0.5f) support[i] = 1;
    if (!(h > 0.0f)) continue;
    // Friction along the wall, up to the coefficient times the push (grains grip, water slides).
    const b2Vec2 t(-c.normal.y, c.normal.x);
    const float vt = (vx[i] - vb.x) * t.x + (vy[i] - vb.y) * t.y;
    const float bound = wallFriction(fl[i], child.friction) * h;
    const float ft = std::clamp(-vt, -bound, bound);
    const b2Vec2 dv = h * c.normal + ft * t;
    vx[i] += dv.x;
    vy[i] += dv.y;
    if (dynamic) child.body->ApplyLinearImpulse(-mp * dv, c.point, true);
  }
}

void ParticleBodies::collide(const ParticleTeam& team, ParticleStore& p, const ParticleGrid& grid,
                             const BodyStep& s) {
  if (children_.empty()) return;
  team.run(bandCount_, [&](int32_t b) { collideBand(p, grid, s, b); });
  settleHits(p, s);
}

void ParticleBodies::settleHits(ParticleStore& p, const BodyStep& s) {
  for (int32_t b = 0; b < bandCount_; ++b)
    for (const Contact& hit : bands_[size_t(b)].hits) settleHit(p, s, hit);
}

void ParticleBodies::collideBand(ParticleStore& p, const ParticleGrid& grid, const BodyStep& s,
                                 int32_t b) {
  if (children_.empty()) return;
  Band& band = bands_[size_t(b)];
  const GridBand& gb = grid.band(b);
  const float gap = s.gap;
  const float invMp = 1.0f / s.particleMass;
  float* x = p.x.data();
  float* y = p.y.data();
  float* vx = p.vx.data();
  float* vy = p.vy.data();
  const float* ox = p.ox.data();
  const float* oy = p.oy.data();
  const uint32_t* fl = p.flags.data();
  const uint32_t* start = grid.cellStart();
  const int32_t cols = grid.cols();

  // Which of the band's particles a static fixture moved (the last round looks at those alone).
  uint8_t* moved = moved_.data();
  std::fill(moved + gb.first, moved + gb.end, uint8_t(0));

  // Moving fixtures first, static ones next: a particle that a moving body squeezes against a
  // wall ends outside the wall (the body, which gives way, meets it again in the next step).
  // Each static fixture puts a particle a gap off its own surface without looking at the others,
  // so in a slit narrower than the gap (liquid pressed between a line and the ground under it)
  // the last push wins: the line's puts the particle into the ground, or the ground's puts it
  // across the line. A last round over the static fixtures finds the particles they moved whose
  // motion over the step now enters a solid or crosses an edge, and puts those back where the
  // step started, at rest (where every static fixture had left them).
  const uint32_t nc = uint32_t(children_.size());
  for (uint32_t k = 0; k < 3 * nc; ++k) {
    const uint32_t ci = k % nc;
    const Child& c = children_[ci];
    const int round = int(k / nc);
    if (c.moving != (round == 0)) continue;
    const bool check = round == 2;
    const b2AABB& tight = c.box;
    const GridSpan span = clipToBand(
        grid.span(tight.lowerBound.x - s.margin, tight.lowerBound.y - s.margin,
                  tight.upperBound.x + s.margin, tight.upperBound.y + s.margin),
        gb);
    if (span.cx1 < span.cx0 || span.cy1 < span.cy0) continue;
    const b2Transform& xf = c.xf;
    // Reject quickly against the fixture box grown by the gap.
    const float bx0 = tight.lowerBound.x - gap, by0 = tight.lowerBound.y - gap;
    const float bx1 = tight.upperBound.x + gap, by1 = tight.upperBound.y + gap;
    for (int32_t cy = span.cy0; cy <= span.cy1; ++cy) {
      const uint32_t i0 = start[cy * cols + span.cx0];
      const uint32_t i1 = start[cy * cols + span.cx1 + 1];
      for (uint32_t i = i0; i < i1; ++i) {
        if (check && !moved[i]) continue;
        const float px = x[i], py = y[i], qx = ox[i], qy = oy[i];
        if (std::min(px, qx) > bx1 || std::max(px, qx) < bx0 || std::min(py, qy) > by1 ||
            std::max(py, qy) < by0)
          continue;
        const b2Vec2 oL = b2MulT(xf, b2Vec2(qx, qy));
        b2Vec2 pL = b2MulT(xf, b2Vec2(px, py));
        if (check) {
          if (c.probe.sweep(oL, pL).hit) {
            x[i] = qx;
            y[i] = qy;
            vx[i] = 0.0f;
            vy[i] = 0.0f;
          }
          continue;
        }
        b2Vec2 nL(0.0f, 0.0f);
        bool touch = false;
        const SurfaceCrossing cross = c.probe.sweep(oL, pL);
        if (cross.hit) {
          // Stop at the surface, one gap out along its normal.
          pL = oL + cross.fraction * (pL - oL) + gap * cross.normal;
          nL = cross.normal;
          touch = true;
        }
        const SurfaceDistance sd = c.probe.distance(pL, oL);
        if (sd.distance < gap) {
          pL += (gap - sd.distance) * sd.normal;
          nL = sd.normal;
          touch = true;
        }
        if (!touch) continue;
        const b2Vec2 pos = b2Mul(xf, pL);
        const b2Vec2 n = b2Mul(xf.q, nL);
        const b2Vec2 point = pos - gap * n;
        x[i] = pos.x;
        y[i] = pos.y;
        if (!c.moving) moved[i] = 1;
        if (c.dynamic) {
          // Settled in order after the bands (see the header).
          band.hits.push_back({i, ci, 0.0f, n, point});
          continue;
        }
        // Take out the closing speed against the surface point, with friction along it (a
        // fixed or moving body gives nothing way).
        const b2Vec2 vb = c.moving ? c.body->GetLinearVelocityFromWorldPoint(point) : b2Vec2(0, 0);
        const b2Vec2 rv(vx[i] - vb.x, vy[i] - vb.y);
        const float vn = b2Dot(rv, n);
        if (vn >= 0.0f) continue;
        const b2Vec2 t(-n.y, n.x);
        const float jn = -vn / invMp;
        const float mu = wallFriction(fl[i], c.friction);
        const float jt = std::clamp(-b2Dot(rv, t) / invMp, -mu * jn, mu * jn);
        const b2Vec2 impulse = jn * n + jt * t;
        b2Vec2 v(vx[i] + impulse.x * invMp, vy[i] + impulse.y * invMp);
        const float speed2 = b2Dot(v, v);
        if (speed2 > s.maxSpeed * s.maxSpeed) v *= s.maxSpeed / std::sqrt(speed2);
        vx[i] = v.x;
        vy[i] = v.y;
      }
    }
  }
}

void ParticleBodies::settleHit(ParticleStore& p, const BodyStep& s, const Contact& hit) {
  const Child& c = children_[hit.child];
  float* vx = p.vx.data();
  float* vy = p.vy.data();
  const uint32_t i = hit.particle;
  const b2Vec2 n = hit.normal, point = hit.point;
  const float invMp = 1.0f / s.particleMass;
  // Take out the closing speed against the surface point, with friction along it.
  const b2Vec2 vb = c.body->GetLinearVelocityFromWorldPoint(point);
  const b2Vec2 rv(vx[i] - vb.x, vy[i] - vb.y);
  const float vn = b2Dot(rv, n);
  if (vn >= 0.0f) return;
  const b2Vec2 t(-n.y, n.x);
  const b2Vec2 r = point - c.centre;
  const float rn = b2Cross(r, n), rt = b2Cross(r, t);
  const float kn = invMp + c.invMass + c.invInertia * rn * rn;
  const float kt = invMp + c.invMass + c.invInertia * rt * rt;
  const float jn = -vn / kn;
  const float mu = wallFriction(p.flags[i], c.friction);
  const float jt = std::clamp(-b2Dot(rv, t) / kt, -mu * jn, mu * jn);
  b2Vec2 impulse = jn * n + jt * t;
  b2Vec2 v(vx[i] + impulse.x * invMp, vy[i] + impulse.y * invMp);
  const float speed2 = b2Dot(v, v);
  if (speed2 > s.maxSpeed * s.maxSpeed) {
    // Struck by a fast body: the particle leaves at the speed limit, and the body gives up
    // only the momentum that the particle took.
    v *= s.maxSpeed / std::sqrt(speed2);
    impulse = s.particleMass * (v - b2Vec2(vx[i], vy[i]));
  }
  vx[i] = v.x;
  vy[i] = v.y;
  c.body->ApplyLinearImpulse(-impulse, point, true);
}

}  // namespace tess
