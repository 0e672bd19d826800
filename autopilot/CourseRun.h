#pragma once
// Drives one course headless: a scene with nothing but the course, the real car from its data with
// its driver input, the driving controls' UserInput and an autopilot on them, stepped at a fixed
// frame time. The verdict is the game's own: the parking spot's rule for standing inside the bay,
// and every touch of an object tagged "Obstacles" counted as the car's contact check sees it.
#include "autopilot/Autopilot.h"
#include "engine/core/Behaviour.h"
#include "level/course/CourseData.h"

#include <filesystem>
#include <string>

namespace kerbside::autopilot
{

/// On the car: counts its touches of obstacles as the level's contact check counts lives.
class ObstacleWatch : public engine::Behaviour
{
public:
    int hits = 0;      ///< contacts begun with objects tagged "Obstacles"
    std::string first; ///< name of the first one touched

    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;

private:
    static engine::GameObject* Touched(const engine::Collision& collision);

    const engine::GameObject* m_last = nullptr; ///< the obstacle touched last
    double m_lastContact = -1.0e9;              ///< scaled time it was last in contact, s
};

struct RunOptions
{
    std::filesystem::path assetsDir;         ///< the game's assets folder
    std::string carFile = "cars/civic.json"; ///< the car, relative to assetsDir
    float timeLimit = 60.0f;                 ///< simulated seconds before the run counts as failed
    float frameSeconds = 1.0f / 60.0f;       ///< fixed frame time
    AutopilotSettings settings;
};

struct RunResult
{
    bool parked = false;  ///< came to rest inside the bay, as the parking spot judges it
    float seconds = 0.0f; ///< simulated time until parked (or until the run ended)
    int hits = 0;         ///< touches of obstacles
    int moves = 0;        ///< stretches in one gear of the first plan
    int replans = 0;
    float planLength = 0.0f; ///< metres of the first plan
    float planMargin = 0.0f; ///< metres of room the first plan keeps round the car
    bool reversedIn = false; ///< the first plan's last stretch into the bay is driven in reverse
    std::string firstHit;    ///< name of the first obstacle touched
    std::string reason;      ///< why not, when not parked or when hit

    bool inTime = true; ///< parked within the course's time to complete, for the timed levels

    bool Ok() const { return parked && hits == 0 && inTime; }
};

/// Runs the autopilot on one course with the car from options.
RunResult RunCourse(const CourseData& course, const RunOptions& options);

} // namespace kerbside::autopilot
