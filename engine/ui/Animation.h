// Animation clips (keyframed offsets, scale, rotation, alpha, colour) and the player that runs
// them.
//
// A track animates one property of the player's object, or of a descendant named by `path`.
// Values between keys are interpolated linearly; before the first key the first value holds,
// after the last the last. Position tracks are offsets added to the anchored position the object
// had when Play was called (so one shake clip serves every tile); scale, rotation (degrees), alpha
// and colour channels are set as given. Alpha goes to the target's CanvasGroup when it has one,
// else to its graphic's colour; colour channels go to the graphic's colour. Stop (and playing
// another clip, or deactivation) puts the animated properties back as they were at Play; a clip
// that ends keeps its last frame.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Behaviour.h"
#include "engine/Math.h"

namespace engine::ui {

enum class AnimProperty {
    OffsetX,
    OffsetY,
    Scale,
    ScaleX,
    ScaleY,
    Rotation,
    Alpha,
    ColorR,
    ColorG,
    ColorB
};

struct Keyframe {
    float time = 0;
    float value = 0;
};

struct AnimationTrack {
    std::string path;  // "" for the player's own object
    AnimProperty property = AnimProperty::OffsetX;
    std::vector<Keyframe> keys;  // in time order
    float Evaluate(float time) const;
};

struct AnimationClip {
    std::string name;
    // Seconds; 0 means the time of the last key of any track.
    float length = 0;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    float Length() const;
};
using ClipRef = std::shared_ptr<const AnimationClip>;

// Reads a clip from its JSON form (see engine/ui/README.md); false with `error` set when malformed.
bool ClipFromJson(std::string_view jsonText, AnimationClip& out, std::string& error);
bool ClipFromJson(const nlohmann::json& value, AnimationClip& out, std::string& error);

class AnimationPlayer : public Behaviour {
public:
    // The clip Play() without a name plays.
    std::string defaultClip;
    bool playOnAwake = false;
    // Called with the clip's name when a clip that does not loop reaches its end.
    std::function<void(const std::string&)> onFinished;

    // Adds or replaces (by name) a clip.
    void AddClip(ClipRef clip);
    void AddClip(AnimationClip clip) {
        AddClip(std::make_shared<const AnimationClip>(std::move(clip)));
    }
    const AnimationClip* GetClip(std::string_view name) const;
    ClipRef FindClip(std::string_view name) const;
    const std::vector<ClipRef>& Clips() const { return clips_; }

    // Starts a clip (the default one for "") from startTime at speed; false when there is no such
    // clip. A clip already playing is stopped first, its pose restored.
    bool Play(std::string_view name = "", float speed = 1, float startTime = 0);
    // Plays clip once from time 0 at speed 1, adding it under its name when it is missing (a clip
    // of that name already held is played instead). False for no clip.
    bool PlayFromStart(const ClipRef& clip);
    // Stops and puts the animated properties back to the pose at Play.
    void Stop();
    bool IsPlaying() const { return playing_ != nullptr; }
    bool IsPlaying(std::string_view name) const;
    float time() const { return time_; }
    float speed() const { return speed_; }

    const char* TypeName() const override { return "AnimationPlayer"; }
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void BindFields(FieldBinder& binder) override;

private:
    struct Rest {
        Handle<GameObject> target;
        unsigned animated = 0;  // bit per AnimProperty
        Vec2 position, scale;
        float rotation = 0;
        Color color;
        float groupAlpha = 1;
    };
    void Capture();
    void Sample(float t);
    void Restore();
    GameObject* TrackTarget(const AnimationTrack& track) const;

    std::vector<ClipRef> clips_;
    ClipRef playing_;
    std::vector<Rest> rest_;
    float time_ = 0;
    float speed_ = 1;
};

}  // namespace engine::ui
