#pragma once
// The first-run tutorial: the gameplay scene on a driving-school course of its own, with the tutorial
// controller and its instruction panels over the driving screen.
#include <filesystem>

namespace engine
{
class Scene;
}

namespace kerbside
{

void BuildTutorialScene(engine::Scene& scene, const std::filesystem::path& assetsDir);

/// The tutorial's course, under the assets folder.
std::filesystem::path TutorialCoursePath(const std::filesystem::path& assetsDir);

} // namespace kerbside
