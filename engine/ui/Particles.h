// A small particle emitter: bursts and a steady rate of sprite particles, simulated in Update.
//
// Particles live in the emitter's object space. Each starts at the origin moving at `speed`
// (+- speedVariation) in a direction `direction` +- spread/2 degrees (0 = right, 90 = up), falls
// with `gravity`, and fades from start to end colour and size over its lifetime. The simulation
// uses the frame's game time and its own seeded generator, so it repeats exactly under a virtual
// clock.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Random.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

class ParticleEmitter : public Graphic {
public:
    ParticleEmitter() { raycastTarget = false; }

    Sprite sprite;        // null draws plain squares
    int burstCount = 10;  // particles emitted at once when playing starts
    float rate = 0;       // particles per second while playing
    float duration = 1;   // seconds of emission per play
    bool loop = false;    // emission repeats (with its burst) every duration
    bool playOnAwake = false;
    int maxParticles = 200;
    float lifetime = 1;
    float speed = 300;
    float speedVariation = 0;
    float direction = 90;
    float spread = 360;
    Vec2 gravity{0, -600};
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};
    float startSize = 24;
    float endSize = 0;
    uint64_t seed = 1;

    void Play();
    // Stops emitting; the living particles finish unless clear.
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    void Emit(int count);
    // Emitting, or particles still alive.
    bool IsPlaying() const { return emitting_ || !particles_.empty(); }
    bool IsEmitting() const { return emitting_; }
    size_t ParticleCount() const { return particles_.size(); }
    // Advances the simulation by dt seconds (Update does this with the frame's time).
    void Simulate(float dt);

    const char* TypeName() const override { return "ParticleEmitter"; }
    void Awake() override;
    void Update() override;
    void AppendDraw(const DrawState& state, std::vector<DrawCmd>& out) override;
    void BindFields(FieldBinder& binder) override;

private:
    struct Particle {
        Vec2 pos, vel;
        float age = 0, life = 1;
    };
    std::vector<Particle> particles_;
    Rng rng_{1};
    bool emitting_ = false;
    float emitTime_ = 0;
    float rateCarry_ = 0;
};

}  // namespace engine::ui
