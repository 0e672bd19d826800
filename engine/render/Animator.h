#pragma once
// A minimal animation controller: states that each play a keyframed transform clip, and transitions
// between them decided by boolean and integer parameters. Used for the intro camera, the driver
// figure, obstacles that topple when touched and doors that open.
#include "engine/base/Math.h"
#include "engine/core/Behaviour.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

class Transform;

template <typename T> struct Keyframe
{
    float time; ///< seconds from the clip's start
    T value;
};

/// The keys of one transform: the animator's own ("" path) or a child found by "a/b" path.
struct TransformCurve
{
    std::string path;
    std::vector<Keyframe<Vec3>> position; ///< local position, metres
    std::vector<Keyframe<Quat>> rotation; ///< local rotation
    std::vector<Keyframe<Vec3>> scale;    ///< local scale
};

struct AnimationClip
{
    std::string name;
    float length = 1.0f; ///< seconds
    bool loop = false;
    std::vector<TransformCurve> curves;

    /// The curve for a path, made when missing (for building clips in code).
    TransformCurve& Curve(std::string_view path = "");
    /// Sets every curve's transform to its value at time t seconds (wrapped when looping).
    void Sample(Transform& root, float t) const;
};

enum class AnimatorParameterType : uint8_t
{
    Bool,
    Int
};

struct AnimatorParameter
{
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    int defaultValue = 0; ///< 0 or 1 for a boolean
};

enum class ConditionMode : uint8_t
{
    If,     ///< boolean is true
    IfNot,  ///< boolean is false
    Equals, ///< integer == threshold
    NotEqual,
    Greater,
    Less
};

struct AnimatorCondition
{
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    int threshold = 0;
};

inline constexpr int kAnyState = -1;

struct AnimatorTransition
{
    int from = kAnyState; ///< state index, or kAnyState
    int to = 0;
    std::vector<AnimatorCondition> conditions; ///< all must hold; none means "when the exit time is reached"
    float exitTime = -1.0f; ///< normalised time of the source state that must pass first; negative for none
    float duration = 0.2f;  ///< cross-fade, seconds
};

struct AnimatorState
{
    std::string name;
    std::shared_ptr<AnimationClip> clip; ///< null holds the pose
    float speed = 1.0f;
};

struct AnimatorController
{
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    int defaultState = 0;

    int AddState(std::string name, std::shared_ptr<AnimationClip> clip, float speed = 1.0f);
    void AddParameter(std::string name, AnimatorParameterType type, int defaultValue = 0);
    AnimatorTransition& AddTransition(int from, int to, std::vector<AnimatorCondition> conditions,
                                      float duration = 0.2f);
    int FindState(std::string_view name) const;
};

class Animator : public Behaviour
{
public:
    std::shared_ptr<AnimatorController> controller;
    float speed = 1.0f;

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;

    /// Index of the state playing (the target of a cross-fade in progress), -1 without a controller.
    int CurrentState() const { return m_state; }
    std::string_view CurrentStateName() const;
    /// Seconds into the current state's clip, times speed.
    float StateTime() const { return m_time; }
    bool IsInTransition() const { return m_fadeDuration > 0.0f && m_fadeTime < m_fadeDuration; }
    /// Jumps to a state by name, without a fade.
    void Play(std::string_view stateName);

    void OnEnable() override;
    void Update() override;
    /// Advances by dt seconds and poses the transforms (Update calls it with the frame's time).
    void Advance(float dt);

private:
    struct ParameterValue
    {
        std::string name;
        AnimatorParameterType type;
        int value;
    };
    ParameterValue* FindParameter(std::string_view name, AnimatorParameterType type);
    const ParameterValue* FindParameter(std::string_view name) const;
    void ResetToDefault();
    bool ConditionsHold(const AnimatorTransition& t) const;
    void TakeTransitions();
    void Pose();

    std::vector<ParameterValue> m_values;
    const AnimatorController* m_boundController = nullptr;
    int m_state = -1;
    float m_time = 0.0f;
    int m_fromState = -1;
    float m_fromTime = 0.0f;
    float m_fadeTime = 0.0f, m_fadeDuration = 0.0f;
};

} // namespace engine
