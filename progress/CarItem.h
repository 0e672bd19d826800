#pragma once
// One car of a garage list or of the gameplay scene: its ratings, name, price, ownership and the
// chosen paint, rim and sensor. The saved fields come from the car's save file; the builder sets
// the rest (and the defaults of the saved ones) from the car data.
#include "engine/base/Math.h"
#include "engine/core/Behaviour.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace engine
{
class Material;
}

namespace kerbside
{

class CarItem : public engine::Behaviour
{
public:
    /// The most recently created car item; cleared when that car goes.
    static CarItem* Instance;

    int CarSpeed = 0;                   ///< speed rating
    int CarPower = 0;                   ///< power rating
    int CarBreak = 0;                   ///< brake rating
    int CarHandling = 0;                ///< handling rating
    std::optional<std::string> CarName; ///< the car's name, which also names its save file
    int Paint = 0;                      ///< garage paint index; 0 to 4 have colours
    int Rim = 0;                        ///< rim index
    int Sensor = 0;                     ///< 0 without a sensor, 4 or 6 with one; lives are Sensor + 2
    bool Unlocked = false;              ///< the car is owned
    int Price = 0;                      ///< price in coins; not saved
    engine::GameObject* Body = nullptr; ///< the body mesh whose material shows the paint; not saved
    std::shared_ptr<engine::Material>
        BodyMaterial; ///< the body's paint material (shared by its panels); not saved
    std::shared_ptr<engine::Material>
        RimMaterial; ///< the wheel rims' material (shared by the four); not saved
    /// Parking sensors on the bumpers: the rear set (shown with any sensor) and the front set (with 6);
    /// not saved.
    std::array<engine::GameObject*, 2> SensorMarks{};

    /// Paint colours by index (red, green, yellow, blue, white).
    static const std::array<engine::Color, 5>& PaintColours();
    /// Rim finishes by index (silver, black, gold, red, blue).
    static const std::array<engine::Color, 5>& RimColours();

    ~CarItem() override;
    void Awake() override;
    void OnDestroy() override;

    /// Writes this car's save file; false (and a log line) when it could not be written.
    bool SaveData();
    /// Copies every saved field from this car's file, then shows the paint. Without a readable file
    /// the car keeps its values (the reason is logged).
    void LoadData();
    /// Shows the paint `Paint` on the body, the rim `Rim` on the wheels and the sensors `Sensor`.
    void ApplyData();
    /// Shows the sensor marks that `Sensor` fits: none for 0, the rear set for 4, both sets for 6.
    void ShowSensors();
    /// Sets the body's material colour (BodyMaterial's "_Color"), so the paint shows at once.
    void ChangeColour(const engine::Color& colour);
    /// Sets the body's colour from the paint table; any other index changes nothing.
    void ChangeColour(int index);
    /// Gives the wheel rims (RimMaterial) finish `index` of the rim table; any other index changes nothing.
    void ChangeRimColour(int index);
    /// Whether that car's file exists (see SaveSystem::DataExists) and its record says owned.
    bool GetStatus(const std::optional<std::string>& carName);
    /// Whether that car's file exists (see SaveSystem::DataExists).
    bool CheckData(const std::optional<std::string>& carName);

    /// The colour last given to the body; white until one is.
    const engine::Color& BodyColour() const { return m_bodyColour; }

private:
    engine::Color m_bodyColour = engine::Color::White();
};

} // namespace kerbside
