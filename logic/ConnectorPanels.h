#pragma once
// The four connector panels under Logic > Connectors: distance, motor, rope and the rigid
// "Line". Each has the select button that picks the two ends and a save button that records the
// connection in the joint registry and opens the panel afresh; the motor panel adds its torque
// and speed sliders, whose values the record keeps from the moment of the save.
#include "logic/ConnectorSelect.h"
#include "ui/Panel.h"
#include "ui/Slider.h"

namespace tess {

class logic_handleJoints;

/// The common base of the connector panels: the widgets and the refresh rule.
class gui_layer_element_logic_con : public gui_layer {
 public:
  Handle bSelectId, bFinish;   ///< the select and the save button
  Handle sTorque, sMotorspd;   ///< the motor panel's sliders (empty elsewhere)

  void onCreate() override;
  void refreshPanel() override;
  void dump(nlohmann::json& out) const override;

  /// The panel's select button, or nullptr.
  gui_connectorSelect* select() const;
  /// Records the connection of the panel's kind between two elements.
  virtual void saveConnection(logic_handleJoints& /*joints*/, Handle /*a*/, Handle /*b*/) {}

 protected:
  /// Creates the select button of class S, the sliders when `motor`, then save button F.
  template <class S, class F>
  void createWidgets(bool motor);

 private:
  void createMotorSliders();
};

/// The save button of a connector panel: records the connection when both ends exist, then
/// re-opens the panel as new (no toast confirms it).
class gui_connectorFinish : public gui_button {
 public:
  void onCreate() override;
  void onClick() override;
};

class gui_layer_element_logic_conDist_bFinish final : public gui_connectorFinish {};
class gui_layer_element_logic_conMot_bFinish final : public gui_connectorFinish {};
class gui_layer_element_logic_conRope_bFinish final : public gui_connectorFinish {};
class gui_layer_element_logic_conFixed_bFinish final : public gui_connectorFinish {};

/// The motor's maximum torque, 0 to 100.
class gui_layer_element_logic_conMot_sTorque final : public gui_slider {
 public:
  void onCreate() override;
};

/// The motor's speed, −10 to 10.
class gui_layer_element_logic_conMot_sMotorspd final : public gui_slider {
 public:
  void onCreate() override;
};

class gui_layer_element_logic_conDist final : public gui_layer_element_logic_con {
 public:
  void onCreate() override;
  void saveConnection(logic_handleJoints& joints, Handle a, Handle b) override;
};

class gui_layer_element_logic_conMot final : public gui_layer_element_logic_con {
 public:
  void onCreate() override;
  void saveConnection(logic_handleJoints& joints, Handle a, Handle b) override;
};

class gui_layer_element_logic_conRope final : public gui_layer_element_logic_con {
 public:
  void onCreate() override;
  void saveConnection(logic_handleJoints& joints, Handle a, Handle b) override;
};

class gui_layer_element_logic_conFixed final : public gui_layer_element_logic_con {
 public:
  void onCreate() override;
  void saveConnection(logic_handleJoints& joints, Handle a, Handle b) override;
};

/// The current panel if it is a connector panel, else nullptr.
gui_layer_element_logic_con* currentConnectorPanel(World& world);

}  // namespace tess
