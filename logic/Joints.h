#pragma once
// logic_handleJoints: the registry of connections between physics elements. Connections are
// edited while stopped but physics joints live only while running, so the registry keeps its
// records across runs: each start turns every record into a joint (one frame after the start,
// from timer 0), each stop deletes those joints, and the removal of an element drops every
// record that names it. While stopped it draws a preview of every connection.
#include <vector>

#include "core/GameObject.h"
#include "platform/physics/PhysicsTypes.h"

namespace tess {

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

/// The joint registry singleton.
class logic_handleJoints : public GameObject {
 public:
  std::vector<JointRecord> ids;  ///< the records, in the order of adding
  TargetId surf = kNone;         ///< preview image
  float surfWidth = 0, surfHeight = 0;  ///< preview size: camera 0's view at creation

  void onCreate() override;
  void onDestroy() override;
  void onTimer(int index) override;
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
  /// Redraws the preview image (nothing while running).
  void renderJoints();
  /// Creates the physics joint of every record.
  void createJoints();
  /// Deletes the physics joint of every record; the records stay.
  void deleteJoints();

  /// Speed and torque of a motor record as the physics engine takes them.
  static float motorSpeedDegreesPerSecond(float sliderSpeed);
  static float motorTorque(float sliderTorque);

 private:
  void add(int type, Handle a, Handle b, float speed, float torque);
};

/// The registry of the running scene, or nullptr.
logic_handleJoints* handleJoints(World& world);

}  // namespace tess
