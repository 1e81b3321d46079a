/*
 * Applies animation clips to a tree of scene objects. Binding resolves each track to a channel,
 * which tracks driving the same property share, and records the value found there. Each frame then
 * clears the touched marks, mixes in the playing clips one after another and writes out the
 * touched channels. Position, rotation and scale tracks act relative to the recorded pose, while
 * the other targets take the mixed value itself. Mixing needs a bind that succeeded, and the order
 * of the mix calls affects the result.
 */
#include "platform/anim/AnimationTargets.h"

#include <cmath>

#include "platform/core/Color.h"
#include "platform/core/InQuotes.h"
#include "platform/core/Vec2.h"
#include "platform/core/Vec3.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypedField.h"

namespace platform {

namespace {

using Channels = std::array<float, 4>;

// A field read into a track's channels: numbers in channel 0, vectors and colours one channel
// per component, strings beside them.
struct ChannelReader {
    Channels& v;
    std::string& text;
    void operator()(bool f) { v[0] = f ? 1.0f : 0.0f; }
    void operator()(int f) { v[0] = static_cast<float>(f); }
    void operator()(float f) { v[0] = f; }
    // Text has no numeric form, so the channels stay as they were.
    void operator()(const std::string& f) { text = f; }
    void operator()(Vec2 f) { v = {f.x, f.y, 0.0f, 0.0f}; }
    void operator()(Vec3 f) { v = {f.x, f.y, f.z, 0.0f}; }
    void operator()(Color f) { v = {f.r, f.g, f.b, f.a}; }
};

// The reverse; of a vector or colour only the channels some track touched are written.
struct ChannelWriter {
    const Channels& v;
    unsigned touched;
    const std::string& text;
    void set(float& to, int channel) const {
        // With only bit 3 set (touched = 8), a colour gets a new alpha and keeps the red, green
        // and blue it has now.
        if (touched & (1u << channel)) to = v[channel];
    }
    void operator()(bool& f) const { f = v[0] >= 0.5f; }
    // Rounds to nearest, halves away from zero: a blend of 2.5 stores 3, where a plain cast would
    // give 2.
    void operator()(int& f) const { f = static_cast<int>(std::lround(v[0])); }
    void operator()(float& f) const { f = v[0]; }
    void operator()(std::string& f) const { f = text; }
    void operator()(Vec2& f) const {
        set(f.x, 0);
        set(f.y, 1);
    }
    void operator()(Vec3& f) const {
        set(f.x, 0);
        set(f.y, 1);
        set(f.z, 2);
    }
    void operator()(Color& f) const {
        set(f.r, 0);
        set(f.g, 1);
        set(f.b, 2);
        set(f.a, 3);
    }
};

void loadField(FieldKind kind, void* at, Channels& v, std::string& text) {
    withTypedField(kind, at, ChannelReader{v, text});
}

void storeField(FieldKind kind, void* at, const Channels& v, unsigned touched,
                const std::string& text) {
    withTypedField(kind, at, ChannelWriter{v, touched, text});
}

// "state \"Idle\", " for the first state that plays the clip.
std::string stateUsing(const ControllerSpec& spec, std::size_t clip) {
    for (const LayerSpec& layer : spec.layers)
        for (const StateSpec& state : layer.states)
            if (state.clip == static_cast<int>(clip)) return "state " + inQuotes(state.name) + ", ";
    // A clip that no state plays simply drops the state part from the message.
    return {};
}

// Gives the start of every bind error. The track number counts from 0 within its clip.
std::string trackPlace(const ControllerSpec& spec, std::size_t clip, std::size_t track) {
    const ClipSpec& c = spec.clips[clip];
    return spec.label + ": " + stateUsing(spec, clip) + "clip " + inQuotes(c.name) + ", track " +
           std::to_string(track) + " (" + c.tracks[track].label + ")";
}

}  // namespace

// Stops at the first track whose object or component is missing and describes it in `error`.
// Binding again discards the old channels and records the values the objects have at that moment,
// including any that animation wrote.
bool AnimationTargets::bind(SceneObject& root, const ControllerSpec& spec, std::string& error) {
    // Stays null until every track has resolved, so a failed bind leaves no spec set.
    spec_ = nullptr;
    channels_.clear();
    trackChannels_.assign(spec.clips.size(), {});
    for (std::size_t c = 0; c < spec.clips.size(); ++c) {
        const ClipSpec& clip = spec.clips[c];
        for (std::size_t t = 0; t < clip.tracks.size(); ++t) {
            const TrackSpec& track = clip.tracks[t];
            SceneObject* object = track.path.empty() ? &root : root.findChild(track.path);
            if (!object) {
                error = trackPlace(spec, c, t) + ": no child " + inQuotes(track.path) + " below " +
                        inQuotes(root.path());
                return false;
            }
            Component* component = nullptr;
            if (track.component) {
                component = object->getComponent(*track.component);
                if (!component) {
                    error = trackPlace(spec, c, t) + ": " + inQuotes(object->path()) + " has no " +
                            track.component->name();
                    return false;
                }
            }
            // Pushed in track order, so trackChannels_[clip][track] lines up with the clip's own
            // track list.
            trackChannels_[c].push_back(channelFor(*object, track, component));
        }
    }
    // Only the address is kept, so the spec must outlive its use here.
    spec_ = &spec;
    return true;
}

// Returns an index rather than a pointer, because channels_ may move its elements as it grows.
int AnimationTargets::channelFor(SceneObject& object, const TrackSpec& track,
                                 Component* component) {
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        const Channel& ch = channels_[i];
        // Separate tracks for the x and y of one field meet here and share a channel, each filling
        // its own components.
        if (ch.object.get() == &object && ch.target == track.target &&
            ch.component.get() == component && ch.field == track.field)
            return static_cast<int>(i);
    }
    Channel ch;
    ch.target = track.target;
    ch.kind = track.kind;
    ch.object = &object;
    ch.component = component;
    ch.field = track.field;
    switch (track.target) {
        case TrackTarget::Position: {
            Vec3 p = object.localPosition();
            ch.pose = {p.x, p.y, p.z};
            break;
        }
        case TrackTarget::Rotation:
            ch.pose[0] = object.localRotation();
            break;
        case TrackTarget::Scale: {
            Vec3 s = object.localScale();
            ch.pose = {s.x, s.y, s.z};
            // The neutral factor: a scale track at partial weight blends from 1, which leaves the
            // recorded scale unchanged.
            ch.base = {1.0f, 1.0f, 1.0f, 1.0f};
            break;
        }
        case TrackTarget::Active:
            ch.base[0] = object.activeSelf() ? 1.0f : 0.0f;
            break;
        case TrackTarget::Enabled:
            ch.base[0] = component->enabled() ? 1.0f : 0.0f;
            break;
        case TrackTarget::Field:
            loadField(track.kind, track.field->address(*component), ch.base, ch.baseText);
            break;
    }
    channels_.push_back(std::move(ch));
    return static_cast<int>(channels_.size() - 1);
}

void AnimationTargets::beginFrame() {
    for (Channel& ch : channels_) ch.touched = 0;
}

// The first mix to touch a component blends from its base, later ones from the result so far. With
// base 1, a sample of 3 at weight 0.25 gives 1.5; a second clip's 0.5 at weight 0.5 then brings it
// to 1.0.
void AnimationTargets::mix(int clip, float clipTime, float weight) {
    const ClipSpec& c = spec_->clips[clip];
    for (std::size_t t = 0; t < c.tracks.size(); ++t) {
        const TrackSpec& track = c.tracks[t];
        Channel& ch = channels_[trackChannels_[clip][t]];
        if (track.kind == FieldKind::String) {
            ch.text = track.sampleText(clipTime);
            // Text cannot be blended, so the last clip mixed wins whatever its weight. The bit
            // only marks the channel for writing.
            ch.touched = 1;
            continue;
        }
        std::array<float, 4> sample = track.sample(clipTime);
        // A bool is never blended either: it takes the sample even at a low weight.
        bool replace = weight >= 1.0f || track.kind == FieldKind::Bool;
        for (int i = 0; i < track.channelCount; ++i) {
            // A one-channel track with firstChannel 1 puts sample[0] into value[1] and marks bit
            // 1, leaving its neighbours alone.
            int at = track.firstChannel + i;
            unsigned bit = 1u << at;
            if (replace) {
                ch.value[at] = sample[i];
            } else {
                float from = (ch.touched & bit) ? ch.value[at] : ch.base[at];
                ch.value[at] = from + (sample[i] - from) * weight;
            }
            ch.touched |= bit;
        }
    }
}

void AnimationTargets::write() {
    for (Channel& ch : channels_)
        if (ch.touched) writeChannel(ch);
}

void AnimationTargets::writeChannel(Channel& ch) {
    SceneObject* object = ch.object.get();
    // The object may have gone since binding; its channel is then skipped.
    if (!object) return;
    // Axes no track touched keep the object's current value, so code can move y while a clip
    // drives x. For a recorded 2 and a mixed 0.5, a position becomes 2.5 and a scale 1.0.
    auto applied = [&](Vec3 current, bool factor) {
        float axes[] = {current.x, current.y, current.z};
        for (int i = 0; i < 3; ++i)
            if (ch.touched & (1u << i))
                axes[i] = factor ? ch.pose[i] * ch.value[i] : ch.pose[i] + ch.value[i];
        return Vec3{axes[0], axes[1], axes[2]};
    };
    switch (ch.target) {
        case TrackTarget::Position:
            object->setLocalPosition(applied(object->localPosition(), false));
            break;
        case TrackTarget::Rotation:
            // Added to the recorded angle, not the current one, so the rotation does not build up
            // from frame to frame.
            object->setLocalRotation(ch.pose[0] + ch.value[0]);
            break;
        case TrackTarget::Scale:
            object->setLocalScale(applied(object->localScale(), true));
            break;
        case TrackTarget::Active:
            object->setActive(ch.value[0] >= 0.5f);
            break;
        case TrackTarget::Enabled:
            if (Component* c = ch.component.get()) c->setEnabled(ch.value[0] >= 0.5f);
            break;
        case TrackTarget::Field:
            if (Component* c = ch.component.get())
                storeField(ch.kind, ch.field->address(*c), ch.value, ch.touched, ch.text);
            break;
    }
}

}  // namespace platform
