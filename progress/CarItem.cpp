/*
 * Ties a car's live values to its save file and to what the scene shows. SaveData hands the whole
 * item to SaveSystem, while LoadData copies a record back into the fields and then runs ApplyData,
 * which pushes paint, rim and sensors onto materials and objects. Materials and sensor marks may
 * be null, and the part concerned is then skipped. Instance is shared by all cars and follows the
 * last one to wake.
 */
#include "progress/CarItem.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "progress/SaveSystem.h"

namespace kerbside
{

CarItem* CarItem::Instance = nullptr;

const std::array<engine::Color, 5>& CarItem::PaintColours()
{
    static const std::array<engine::Color, 5> colours = {{
        {1, 0, 0, 1},
        {0, 1, 0, 1},
        {1, 0.9215686f, 0.01568628f, 1},
        {0, 0, 1, 1},
        {1, 1, 1, 1},
    }};
    return colours;
}

const std::array<engine::Color, 5>& CarItem::RimColours()
{
    static const std::array<engine::Color, 5> colours = {{
        {0.78f, 0.80f, 0.83f, 1},
        {0.10f, 0.10f, 0.11f, 1},
        {0.86f, 0.68f, 0.22f, 1},
        {0.80f, 0.08f, 0.08f, 1},
        {0.10f, 0.35f, 0.85f, 1},
    }};
    return colours;
}

// Also cleared on destruction, so nothing points into an unloaded scene even for a car that
// never woke or was removed without the destroy callbacks.
CarItem::~CarItem()
{
    if (Instance == this)
        Instance = nullptr;
}

void CarItem::Awake()
{
    Instance = this;
}

void CarItem::OnDestroy()
{
    // Another car may have woken since and taken Instance; its pointer must survive this one's
    // end.
    if (Instance == this)
        Instance = nullptr;
}

bool CarItem::SaveData()
{
    return SaveSystem::SaveCarData(*this);
}

void CarItem::LoadData()
{
    // CarName is the lookup key here and is itself overwritten below by the name in the record.
    std::optional<CarData> data = SaveSystem::LoadData(CarName);
    if (!data)
        return;
    CarSpeed = data->CarSpeed;
    CarPower = data->CarPower;
    CarBreak = data->CarBreak;
    CarHandling = data->CarHandling;
    CarName = std::move(data->CarName);
    Paint = data->Paint;
    Rim = data->Rim;
    Unlocked = data->Unlocked;
    Sensor = data->Sensor;
    ApplyData();
}

void CarItem::ApplyData()
{
    ChangeColour(Paint);
    ChangeRimColour(Rim);
    ShowSensors();
}

void CarItem::ShowSensors()
{
    // Same order as SensorMarks, so a Sensor of 4 gives {true, false}.
    const bool shown[] = {Sensor > 0, Sensor >= 6};
    for (std::size_t i = 0; i < SensorMarks.size(); ++i)
        if (SensorMarks[i])
            SensorMarks[i]->SetActive(shown[i]);
}

void CarItem::ChangeRimColour(int index)
{
    const auto& colours = RimColours();
    if (!RimMaterial || index < 0 || index >= static_cast<int>(colours.size()))
        return;
    RimMaterial->SetColor(engine::kColorProperty, colours[static_cast<std::size_t>(index)]);
}

void CarItem::ChangeColour(const engine::Color& colour)
{
    // Recorded before the material test, so BodyColour answers even for a car without a material.
    m_bodyColour = colour;
    if (BodyMaterial)
        BodyMaterial->SetColor(engine::kColorProperty, colour);
}

void CarItem::ChangeColour(int index)
{
    const auto& colours = PaintColours();
    if (index < 0 || index >= static_cast<int>(colours.size()))
        return;
    ChangeColour(colours[static_cast<std::size_t>(index)]);
}

bool CarItem::GetStatus(const std::optional<std::string>& carName)
{
    if (!SaveSystem::DataExists(carName))
        return false;
    // A file that exists but yields no record counts as not owned.
    std::optional<CarData> data = SaveSystem::LoadData(carName);
    return data && data->Unlocked;
}

bool CarItem::CheckData(const std::optional<std::string>& carName)
{
    return SaveSystem::DataExists(carName);
}

} // namespace kerbside
