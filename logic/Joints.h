#pragma once
// logic_handleJoints: the registry of connections between physics elements. Connections are
// edited while stopped but physics joints live only while running, so the registry keeps its
// records across runs: each start turns every record into a joint (one frame after the start,
// from timer 0), each stop deletes those joints, and the removal of an element drops every
// record that names it. While stopped it draws a preview of every connection: a thick line in
// the colour of its kind from one element to the other, over the whole world.
#include <vector>

#include "core/GameObject.h"
#include "core/SceneData.h"
#include "logic/PreviewLine.h"
#include "platform/physics/PhysicsTypes.h"

namespace tess {

class SceneIndex;

/// Kinds of connection.
enum JointType : int { kJointDistance = 0, kJointMotor = 1, kJointRope = 2, kJointFixed = 3 };

/// One connection between two elements.
struct JointRecord {
  int type = kJointDistance;  ///< JointType
  Handle inst1;               ///< first element; the anchor of motor and fixed joints
  Handle inst2;               ///< second element
  JointId joint;              ///< the physics joint while running, else null
  float MSpeed = 0;           ///< motor records: speed (-10 .. 10 on the slider)
  float MTorque = 0;          ///< motor records: maximum torque (0 .. 100 on the slider)
};

/// The preview line of one record, as renderJoints last saw its two elements.
struct JointPreview {
  Handle inst1, inst2;  ///< the record's elements
  PreviewLine line;     ///< from inst1's position to inst2's, in the colour of the record's type
  bool known = false;   ///< both elements existed when the preview was rendered
};

/// The joint registry singleton.
class logic_handleJoints : public GameObject {
 public:
  std::vector<JointRecord> ids;        ///< the records, in the order of adding
  std::vector<JointPreview> preview;   ///< one line a record, in the order of ids
  int previewRenders = 0;              ///< how many times the preview was rendered

  void onTimer(int index) override;
  void onEnd() override;
  void onDraw(int camera) override;
  void dump(nlohmann::json& out) const override;

  /// Adds a distance connection.
  void handleJoint_addDistance(Handle a, Handle b);
  /// Adds a rope connection.
  void handleJoint_addRope(Handle a, Handle b);
  /// Adds a fixed ("Line") connection.
  void handleJoint_addFixed(Handle a, Handle b);
  /// Adds a motor connection with its speed and torque.
  void handleJoint_addMotor(Handle a, Handle b, float speed, float torque);
  /// Drops every record that names the element and redraws the preview.
  void handleJoint_remove(Handle element);
  /// Renders the preview lines from the elements' positions now (nothing while running).
  void renderJoints();
  /// Creates the physics joint of every record.
  void createJoints();
  /// Deletes the physics joint of every record; the records stay.
  void deleteJoints();

  /// Speed and torque of a motor record as the physics engine takes them.
  static float motorSpeedDegreesPerSecond(float sliderSpeed);
  static float motorTorque(float sliderTorque);

  /// The records as a section of a saved scene, by the file places of their elements (a record
  /// whose element is not saved is not either), and back: each record checked, a wrong one left
  /// out and named.
  void saveScene(SceneWriter& out, const SceneIndex& index) const;
  void loadScene(SceneReader& in, const SceneIndex& index);

  /// True when a line no longer matches its record: a record added while running, or an
  /// element that moved without a drag (an undo, the start pose coming back after a stop).
  bool previewStale() const;

 private:
  void add(int type, Handle a, Handle b, float speed, float torque);
};

/// The motor sliders' ranges: speed and torque as the connector panel sets them.
inline constexpr Range kMotorSpeedRange{-10, 10};
inline constexpr Range kMotorTorqueRange{0, 100};
/// Most connections a saved scene may hold; the rest are left out.
inline constexpr int kSceneMaxJoints = 2000;

/// The registry of the running scene, or nullptr.
logic_handleJoints* handleJoints(World& world);

}  // namespace tess
