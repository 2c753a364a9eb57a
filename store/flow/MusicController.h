#pragma once
// The music box's player: a music button while the player looks at the box, then a list of
// tracks with next, previous and off. Music switches the store's background sound off; the last
// track index is kept in "CurrentTrackIndex".
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/object/Component.h"
#include "platform/object/LayerMask.h"
#include "platform/ui/Button.h"

namespace store {

class MusicController : public engine::Behaviour {
    CORNER_COMPONENT(MusicController, engine::Behaviour)
public:
    static constexpr const char* TrackKey = "CurrentTrackIndex";

    std::vector<engine::Ref<engine::AudioSource>> musicTracks;
    engine::Ref<engine::AudioSource> gameplayAudioSource;
    engine::Ref<engine::Button> musicButton;
    engine::Ref<engine::Button> nextMusicButton;
    engine::Ref<engine::Button> prevMusicButton;
    engine::Ref<engine::Button> musicOffButton;
    engine::Ref<engine::Transform> playerCamera;
    float raycastDistance = 5;
    engine::LayerMask musicBoxLayer;
    int currentTrackIndex = 0;
    bool isRaycastHitMusicBox = false;

    void Start() override;
    void Update() override;

    // Button handlers.
    void PlayFirstMusic();
    void PlayNextMusic();
    void PlayPreviousMusic();
    void StopMusic();

private:
    int TrackCount() const { return static_cast<int>(musicTracks.size()); }
    bool HasTrack(int index) const { return index >= 0 && index < TrackCount(); }
    void PlayTrack(int index);
    void ShowControls();
    void HideControls();
    void StoreIndex();
};

} // namespace store
