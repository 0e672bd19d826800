#pragma once
// The car record's shape as the game's save files hold it: the class "CarData" with its members in
// file order (the four ratings, the name, paint, rim, ownership, sensor). Header-only, so the save
// files, the reader's fuzz target and its tests share one definition without linking the game.
#include "engine/serialization/ClassSchema.h"

#include <array>

namespace kerbside
{

inline constexpr std::array<engine::serialization::MemberSchema, 9> kCarDataMembers = {{
    {"CarSpeed", engine::serialization::MemberType::Int32},
    {"CarPower", engine::serialization::MemberType::Int32},
    {"CarBreak", engine::serialization::MemberType::Int32},
    {"CarHandling", engine::serialization::MemberType::Int32},
    {"CarName", engine::serialization::MemberType::String},
    {"Paint", engine::serialization::MemberType::Int32},
    {"Rim", engine::serialization::MemberType::Int32},
    {"Unlocked", engine::serialization::MemberType::Boolean},
    {"Sensor", engine::serialization::MemberType::Int32},
}};

inline constexpr engine::serialization::ClassSchema kCarDataSchema{"CarData", kCarDataMembers};

} // namespace kerbside
