// The particle emitter's simulation and its quads.
#include "engine/ui/Particles.h"

#include <algorithm>
#include <cmath>

#include "engine/Prefab.h"
#include "engine/Scene.h"
#include "engine/ScreenActivity.h"

namespace engine::ui {
namespace {
// Simulates short-lived particles and draws each one as a tinted quad. Play reseeds the generator
// and emits a burst; Update then feeds frame time to Simulate, which ages, moves and removes
// particles and, while emitting_ is set, adds new ones. AppendDraw derives colour and size from
// age over life and leaves particles_ unchanged.
Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}
}  // namespace

void ParticleEmitter::Awake() {
    if (playOnAwake) Play();
}

void ParticleEmitter::Play() {
    NoteScreenActivity();
    // Reseeding makes each play draw the same random sequence. Particles left from an earlier play
    // stay alive and count towards maxParticles.
    rng_.Seed(seed);
    emitting_ = true;
    emitTime_ = 0;
    rateCarry_ = 0;
    Emit(burstCount);
}

void ParticleEmitter::Stop(bool clear) {
    emitting_ = false;
    if (clear) particles_.clear();
}

void ParticleEmitter::Emit(int count) {
    constexpr float kDegToRad = 3.14159265358979f / 180.0f;
    // Particles over the limit are dropped, not postponed.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        float angle = (direction + rng_.Range(-spread / 2, spread / 2)) * kDegToRad;
        float v = speed + rng_.Range(-speedVariation, speedVariation);
        Particle p;
        p.vel = {std::cos(angle) * v, std::sin(angle) * v};
        // The lower bound keeps the division of age by life in AppendDraw valid for a zero
        // lifetime.
        p.life = std::max(0.001f, lifetime);
        particles_.push_back(p);
    }
}

void ParticleEmitter::Simulate(float dt) {
    if (dt <= 0) return;
    for (auto& p : particles_) {
        p.age += dt;
        p.vel += gravity * dt;
        p.pos += p.vel * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
    if (!emitting_) return;
    emitTime_ += dt;
    if (rate > 0) {
        // Carries the fraction between frames: at rate 10 and dt 0.06 each step adds 0.6, so the
        // first emits none and the second emits one and keeps 0.2.
        rateCarry_ += rate * dt;
        int n = static_cast<int>(rateCarry_);
        rateCarry_ -= static_cast<float>(n);
        Emit(n);
    }
    if (emitTime_ >= duration) {
        if (loop && duration > 0) {
            // Keeping the overshoot holds the loop's rhythm. A step spanning several durations
            // still emits a single burst.
            emitTime_ = std::fmod(emitTime_, duration);
            Emit(burstCount);
        } else {
            emitting_ = false;
        }
    }
}

void ParticleEmitter::Update() {
    Simulate(Time::deltaTime());
}

void ParticleEmitter::AppendDraw(const DrawState& state, std::vector<DrawCmd>& out) {
    for (auto& p : particles_) {
        float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
        Color c = Lerp(startColor, endColor, t);
        float size = startSize + (endSize - startSize) * t;
        if (size <= 0) continue;
        // DrawColor works from the member color, so the tint is placed there for the call and
        // undone afterwards; otherwise tints would multiply from particle to particle.
        Color saved = color;
        color = {saved.r * c.r, saved.g * c.g, saved.b * c.b, saved.a * c.a};
        if (DrawColor(state).a > 0) {
            DrawCmd& cmd =
                PushQuad(state, {p.pos.x - size / 2, p.pos.y - size / 2, size, size}, out);
            cmd.kind = DrawKind::Sprite;
            cmd.sprite = sprite.get();
            cmd.src = sprite ? sprite->rect : Rect{0, 0, 1, 1};
        }
        color = saved;
    }
}

void ParticleEmitter::BindFields(FieldBinder& binder) {
    Graphic::BindFields(binder);
    binder.Bind("sprite", sprite);
    binder.Bind("burstCount", burstCount);
    binder.Bind("rate", rate);
    binder.Bind("duration", duration);
    binder.Bind("loop", loop);
    binder.Bind("playOnAwake", playOnAwake);
    binder.Bind("maxParticles", maxParticles);
    binder.Bind("lifetime", lifetime);
    binder.Bind("speed", speed);
    binder.Bind("speedVariation", speedVariation);
    binder.Bind("direction", direction);
    binder.Bind("spread", spread);
    binder.Bind("gravity", gravity);
    binder.Bind("startColor", startColor);
    binder.Bind("endColor", endColor);
    binder.Bind("startSize", startSize);
    binder.Bind("endSize", endSize);
    int s = static_cast<int>(seed);
    binder.Bind("seed", s);
    seed = static_cast<uint64_t>(s);
}

}  // namespace engine::ui
