// Animation clips, their JSON form, and the player that samples them each frame.
#include "engine/ui/Animation.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/JsonLimits.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Scene.h"
#include "engine/ScreenActivity.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {
namespace {

// Reads animation clips from JSON and plays them on a GameObject and its children. Play looks up a
// clip, Capture records the rest state of the objects its tracks reach, and Sample writes the
// track values for a given time; Update then moves the clock and samples again. Stop puts the
// recorded values back through Restore, while a clip that runs out keeps its last pose and calls
// onFinished. Capture has to run before Sample, which skips targets without a rest record.
unsigned Bit(AnimProperty p) {
    return 1u << static_cast<unsigned>(p);
}

// The names accepted in a track's "property". A new property also needs a case in Sample, a line
// in Restore and a mention in ClipFromJson's error text.
const std::pair<const char*, AnimProperty> kPropertyNames[] = {
    {"offsetX", AnimProperty::OffsetX}, {"offsetY", AnimProperty::OffsetY},
    {"scale", AnimProperty::Scale},     {"scaleX", AnimProperty::ScaleX},
    {"scaleY", AnimProperty::ScaleY},   {"rotation", AnimProperty::Rotation},
    {"alpha", AnimProperty::Alpha},     {"colorR", AnimProperty::ColorR},
    {"colorG", AnimProperty::ColorG},   {"colorB", AnimProperty::ColorB},
};

}  // namespace

// Interpolates linearly between keys and holds the end values outside them; keys must be sorted by
// time. With keys (0, 10) and (2, 30), t = 0.5 gives 10 + 20 * 0.5 / 2 = 15.
float AnimationTrack::Evaluate(float t) const {
    if (keys.empty()) return 0;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // Finds the first key later than t; the two returns above ensure there is one and that it has
    // a predecessor. Inner keys sharing a time make a jump: with (0, 0), (1, 0), (1, 5), (2, 5), t
    // = 1 already gives 5.
    auto it = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float x, const Keyframe& k) { return x < k.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    float span = b.time - a.time;
    return span <= 0 ? b.value : a.value + (b.value - a.value) * (t - a.time) / span;
}

// A positive length wins even if it cuts the tracks short or leaves a pause after them. Otherwise
// the latest key decides, and a clip without keys has length 0.
float AnimationClip::Length() const {
    if (length > 0) return length;
    float end = 0;
    for (auto& t : tracks)
        if (!t.keys.empty()) end = std::max(end, t.keys.back().time);
    return end;
}

// Errors have the form "<pointer inside the clip>: <what>", with an empty pointer for the clip
// itself; BindFields splits them at the first ": ", so new messages must keep to it. After a
// failure, out may hold the part read so far.
bool ClipFromJson(const nlohmann::json& v, AnimationClip& out, std::string& error) {
    out = AnimationClip{};
    if (!v.is_object()) {
        error = ": expected an object";
        return false;
    }
    if (auto n = v.find("name"); n != v.end()) {
        if (!n->is_string()) {
            error = "/name: expected a string";
            return false;
        }
        out.name = n->get<std::string>();
    }
    if (auto l = v.find("length"); l != v.end()) {
        if (!l->is_number()) {
            error = "/length: expected a number";
            return false;
        }
        out.length = l->get<float>();
    }
    if (auto l = v.find("loop"); l != v.end()) {
        if (!l->is_boolean()) {
            error = "/loop: expected true or false";
            return false;
        }
        out.loop = l->get<bool>();
    }
    auto tracks = v.find("tracks");
    if (tracks == v.end() || !tracks->is_array()) {
        error = "/tracks: expected a list of tracks";
        return false;
    }
    for (size_t i = 0; i < tracks->size(); ++i) {
        const auto& t = (*tracks)[i];
        std::string at = "/tracks/" + std::to_string(i);
        if (!t.is_object()) {
            error = at + ": expected an object";
            return false;
        }
        AnimationTrack track;
        // A missing path, or one that is not a string, is no error: the track then keeps its
        // default path. An empty path means the player's own object in TrackTarget.
        if (auto p = t.find("path"); p != t.end() && p->is_string())
            track.path = p->get<std::string>();
        auto prop = t.find("property");
        bool known = false;
        if (prop != t.end() && prop->is_string())
            for (auto& [name, value] : kPropertyNames)
                if (*prop == name) {
                    track.property = value;
                    known = true;
                }
        if (!known) {
            error = at +
                    "/property: expected one of offsetX, offsetY, scale, scaleX, scaleY, "
                    "rotation, alpha, colorR, colorG, colorB";
            return false;
        }
        auto keys = t.find("keys");
        if (keys == t.end() || !keys->is_array()) {
            error = at + "/keys: expected a list of [time, value] pairs";
            return false;
        }
        for (size_t k = 0; k < keys->size(); ++k) {
            const auto& key = (*keys)[k];
            if (!key.is_array() || key.size() != 2 || !key[0].is_number() || !key[1].is_number()) {
                error = at + "/keys/" + std::to_string(k) + ": expected [time, value]";
                return false;
            }
            track.keys.push_back({key[0].get<float>(), key[1].get<float>()});
        }
        // Evaluate and Length rely on this order. Being stable, the sort keeps keys of equal time
        // in file order, which decides which value a jump goes to.
        std::stable_sort(track.keys.begin(), track.keys.end(),
                         [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
        out.tracks.push_back(std::move(track));
    }
    return true;
}

bool ClipFromJson(std::string_view text, AnimationClip& out, std::string& error) {
    // The nesting depth is tested on the raw text, before parse builds a tree from it.
    if (std::string reason; !JsonDepthWithin(text, &reason)) {
        error = ": " + reason;
        return false;
    }
    nlohmann::json v = nlohmann::json::parse(text, nullptr, false);
    if (v.is_discarded()) {
        error = ": malformed JSON";
        return false;
    }
    return ClipFromJson(v, out, error);
}

// --- AnimationPlayer ---

bool AnimationPlayer::PlayFromStart(const ClipRef& clip) {
    if (!clip) return false;
    // A clip already held under this name is kept and played, rather than the one passed in;
    // AddClip is what replaces it.
    if (GetClip(clip->name) == nullptr) AddClip(clip);
    return Play(clip->name, 1.0f, 0.0f);
}

// Replaces a clip of the same name, so names stay unique in clips_. playing_ has its own ClipRef,
// so a clip in play carries on unchanged until the next Play.
void AnimationPlayer::AddClip(ClipRef clip) {
    if (!clip) return;
    for (auto& c : clips_)
        if (c->name == clip->name) {
            c = std::move(clip);
            return;
        }
    clips_.push_back(std::move(clip));
}

ClipRef AnimationPlayer::FindClip(std::string_view name) const {
    for (auto& c : clips_)
        if (c->name == name) return c;
    return nullptr;
}

const AnimationClip* AnimationPlayer::GetClip(std::string_view name) const {
    return FindClip(name).get();
}

bool AnimationPlayer::IsPlaying(std::string_view name) const {
    return playing_ && playing_->name == name;
}

// An empty name plays defaultClip. If the clip is not found, the one already playing goes on
// undisturbed.
bool AnimationPlayer::Play(std::string_view name, float speed, float startTime) {
    NoteScreenActivity();
    std::string_view wanted = name.empty() ? std::string_view(defaultClip) : name;
    ClipRef clip = FindClip(wanted);
    if (!clip) {
        LogWarning("AnimationPlayer on " + gameObject()->Path() + ": no clip \"" +
                   std::string(wanted) + "\"");
        return false;
    }
    // The old clip's changes must be undone before Capture, or its half-way pose would be recorded
    // as the rest state. An object resting at x = 100 and currently offset by 30 would be captured
    // at 130, and drift further with each restart.
    if (playing_) Restore();
    playing_ = std::move(clip);
    speed_ = speed;
    time_ = startTime;
    Capture();
    // Shows the starting pose at once instead of waiting for the next Update.
    Sample(time_);
    return true;
}

// Returns the objects to their rest values and drops the clip without calling onFinished.
void AnimationPlayer::Stop() {
    if (!playing_) return;
    Restore();
    playing_ = nullptr;
    rest_.clear();
}

// The path is resolved anew on each call. A child that turns up only after Capture has no rest
// record, so Sample passes it over until the next Play.
GameObject* AnimationPlayer::TrackTarget(const AnimationTrack& track) const {
    return track.path.empty() ? gameObject() : gameObject()->FindChild(track.path);
}

// Makes one record per object, however many tracks drive it: an offsetX and an alpha track on the
// same child share a record with two bits set.
void AnimationPlayer::Capture() {
    rest_.clear();
    for (auto& track : playing_->tracks) {
        GameObject* target = TrackTarget(track);
        if (!target) continue;
        auto it = std::find_if(rest_.begin(), rest_.end(),
                               [&](const Rest& r) { return r.target.Get() == target; });
        if (it == rest_.end()) {
            Rest r;
            r.target = target;
            r.position = target->rect().anchoredPosition;
            r.scale = target->rect().localScale;
            r.rotation = target->rect().localRotation;
            if (auto* g = target->GetComponent<Graphic>()) r.color = g->color;
            if (auto* cg = target->GetComponent<CanvasGroup>()) r.groupAlpha = cg->alpha;
            rest_.push_back(r);
            it = rest_.end() - 1;
        }
        // Restore touches only the marked properties, so changes made elsewhere to the others
        // during playback survive.
        it->animated |= Bit(track.property);
    }
}

void AnimationPlayer::Sample(float t) {
    for (auto& track : playing_->tracks) {
        GameObject* target = TrackTarget(track);
        if (!target) continue;
        auto it = std::find_if(rest_.begin(), rest_.end(),
                               [&](const Rest& r) { return r.target.Get() == target; });
        if (it == rest_.end()) continue;
        float v = track.Evaluate(t);
        RectTransform& rt = target->rect();
        switch (track.property) {
            case AnimProperty::OffsetX:
                // Offsets are added to the recorded position, not the current one, so they do not
                // pile up from frame to frame: a rest x of 100 and a value of -20 give 80 each
                // time. The other properties are set to the track value itself.
                rt.anchoredPosition.x = it->position.x + v;
                break;
            case AnimProperty::OffsetY:
                rt.anchoredPosition.y = it->position.y + v;
                break;
            case AnimProperty::Scale:
                rt.localScale = {v, v};
                break;
            case AnimProperty::ScaleX:
                rt.localScale.x = v;
                break;
            case AnimProperty::ScaleY:
                rt.localScale.y = v;
                break;
            case AnimProperty::Rotation:
                rt.localRotation = v;
                break;
            case AnimProperty::Alpha:
                // A CanvasGroup takes precedence over the object's own Graphic; Restore has to
                // make the same choice.
                if (auto* cg = target->GetComponent<CanvasGroup>())
                    cg->alpha = v;
                else if (auto* g = target->GetComponent<Graphic>())
                    g->color.a = v;
                break;
            case AnimProperty::ColorR:
            case AnimProperty::ColorG:
            case AnimProperty::ColorB:
                if (auto* g = target->GetComponent<Graphic>())
                    (track.property == AnimProperty::ColorR   ? g->color.r
                     : track.property == AnimProperty::ColorG ? g->color.g
                                                              : g->color.b) = v;
                break;
        }
    }
}

// Leaves rest_ filled; Stop clears it afterwards, and Play does so through Capture. Targets that
// no longer resolve are skipped.
void AnimationPlayer::Restore() {
    for (auto& r : rest_) {
        GameObject* target = r.target.Get();
        if (!target) continue;
        RectTransform& rt = target->rect();
        if (r.animated & Bit(AnimProperty::OffsetX)) rt.anchoredPosition.x = r.position.x;
        if (r.animated & Bit(AnimProperty::OffsetY)) rt.anchoredPosition.y = r.position.y;
        // Scale writes both axes, so its bit restores x here and y below, while scaleX alone
        // leaves y as it is.
        if (r.animated & (Bit(AnimProperty::Scale) | Bit(AnimProperty::ScaleX)))
            rt.localScale.x = r.scale.x;
        if (r.animated & (Bit(AnimProperty::Scale) | Bit(AnimProperty::ScaleY)))
            rt.localScale.y = r.scale.y;
        if (r.animated & Bit(AnimProperty::Rotation)) rt.localRotation = r.rotation;
        auto* g = target->GetComponent<Graphic>();
        auto* cg = target->GetComponent<CanvasGroup>();
        if (r.animated & Bit(AnimProperty::Alpha)) {
            if (cg)
                cg->alpha = r.groupAlpha;
            else if (g)
                g->color.a = r.color.a;
        }
        if (g) {
            if (r.animated & Bit(AnimProperty::ColorR)) g->color.r = r.color.r;
            if (r.animated & Bit(AnimProperty::ColorG)) g->color.g = r.color.g;
            if (r.animated & Bit(AnimProperty::ColorB)) g->color.b = r.color.b;
        }
    }
}

void AnimationPlayer::Awake() {
    if (playOnAwake) Play();
}

void AnimationPlayer::OnDisable() {
    Stop();
}

void AnimationPlayer::Update() {
    if (!playing_) return;
    time_ += Time::deltaTime() * speed_;
    float length = playing_->Length();
    if (playing_->loop && length > 0) {
        // fmod keeps the sign of its first argument, so playing backwards needs the shift on the
        // next line: with length 2, a time of -0.5 becomes 1.5.
        time_ = std::fmod(time_, length);
        if (time_ < 0) time_ += length;
        Sample(time_);
        return;
    }
    // Reaching length ends a clip playing forwards, and falling below 0 ends one playing
    // backwards. A looping clip of length 0 also comes this way and ends.
    if (time_ < length && time_ >= 0) {
        Sample(time_);
        return;
    }
    // The clamp lands exactly on the end pose, even if a long frame overshot it. There is no
    // Restore, so the objects stay there, and the next Play records that pose as their rest state.
    Sample(std::clamp(time_, 0.0f, length));
    // The name is copied and the state cleared before the callback, so onFinished can call Play
    // without its new clip being wiped afterwards.
    std::string name = playing_->name;
    playing_ = nullptr;
    rest_.clear();
    if (onFinished) onFinished(name);
}

void AnimationPlayer::BindFields(FieldBinder& binder) {
    binder.Bind("defaultClip", defaultClip);
    binder.Bind("playOnAwake", playOnAwake);
    binder.BindWith("clips", [&](const nlohmann::json& v, const std::string& where) {
        if (!v.is_array()) {
            binder.Error(where, "expected a list of clips");
            return;
        }
        for (size_t i = 0; i < v.size(); ++i) {
            AnimationClip clip;
            std::string error;
            // A bad clip is reported and skipped; the rest of the list still loads.
            if (!ClipFromJson(v[i], clip, error)) {
                // error is "<pointer inside the clip>: <what>".
                size_t colon = error.find(": ");
                // For the second clip, "/tracks/0/keys/2: expected [time, value]" is reported at
                // where + "/1/tracks/0/keys/2" with the text "expected [time, value]".
                binder.Error(where + "/" + std::to_string(i) + error.substr(0, colon),
                             colon == std::string::npos ? error : error.substr(colon + 2));
                continue;
            }
            AddClip(std::move(clip));
        }
    });
    // Has to follow the binding of both fields: the first clip held becomes the default only when
    // none was named.
    if (defaultClip.empty() && !clips_.empty()) defaultClip = clips_.front()->name;
}

}  // namespace engine::ui
