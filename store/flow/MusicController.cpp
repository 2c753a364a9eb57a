/*
 * Plays one track at a time from a list and swaps it with the store's background sound. Start
 * wires the buttons and resumes the stored track; from then on Update decides, from whether the
 * current track is playing and whether the camera looks at the box, which buttons and which sound
 * are on. The handlers make their changes at once, and the next Update confirms or overrides them.
 * currentTrackIndex links all of this: PlayTrack moves it, Update reads it, and the preferences
 * keep it across scenes.
 */
#include "store/flow/MusicController.h"

#include "platform/app/PreferencesStore.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "platform/object/Reflect.h"

namespace store {

CORNER_REGISTER(MusicController) {
    t.Field("musicTracks", &MusicController::musicTracks);
    t.Field("gameplayAudioSource", &MusicController::gameplayAudioSource);
    t.Field("musicButton", &MusicController::musicButton);
    t.Field("nextMusicButton", &MusicController::nextMusicButton);
    t.Field("prevMusicButton", &MusicController::prevMusicButton);
    t.Field("musicOffButton", &MusicController::musicOffButton);
    t.Field("playerCamera", &MusicController::playerCamera);
    t.Field("raycastDistance", &MusicController::raycastDistance);
    t.Field("musicBoxLayer", &MusicController::musicBoxLayer);
    t.Field("currentTrackIndex", &MusicController::currentTrackIndex);
    t.Field("isRaycastHitMusicBox", &MusicController::isRaycastHitMusicBox);
    t.Method("PlayFirstMusic", &MusicController::PlayFirstMusic);
    t.Method("PlayNextMusic", &MusicController::PlayNextMusic);
    t.Method("PlayPreviousMusic", &MusicController::PlayPreviousMusic);
    t.Method("StopMusic", &MusicController::StopMusic);
}

namespace {
void Show(const engine::Ref<engine::Button>& button, bool shown) {
    if (button) button->gameObject().SetActive(shown);
}
void Listen(const engine::Ref<engine::Button>& button, engine::Object* owner,
            std::function<void()> handler) {
    if (button) button->onClick.AddListener(std::move(handler), owner);
}
} // namespace

void MusicController::Start() {
    Show(musicButton, true);
    HideControls();
    Listen(musicButton, this, [this] { PlayFirstMusic(); });
    Listen(nextMusicButton, this, [this] { PlayNextMusic(); });
    Listen(prevMusicButton, this, [this] { PlayPreviousMusic(); });
    Listen(musicOffButton, this, [this] { StopMusic(); });
    // A looping track would never stop by itself; with loop off, Update sees it end and brings the
    // background sound back.
    for (auto& track : musicTracks)
        if (track) track->loop = false;
    // The stored track plays at every scene start, also after the music was switched off.
    engine::PreferencesStore& prefs = engine::PreferencesStore::Current();
    if (prefs.HasKey(TrackKey)) {
        int stored = prefs.GetInt(TrackKey, 0);
        // The list may be shorter than when the index was stored: with 3 tracks, 0 to 2 are
        // accepted and 5 is left out, so currentTrackIndex keeps its scene value.
        if (HasTrack(stored)) {
            currentTrackIndex = stored;
            PlayTrack(stored);
        } else {
            engine::Log::Warning(gameObject().name() + ": MusicController: stored " + TrackKey +
                                 " " + std::to_string(stored) + " is not one of the " +
                                 std::to_string(TrackCount()) + " tracks; ignored");
        }
    }
}

void MusicController::Update() {
    isRaycastHitMusicBox = false;
    if (playerCamera) {
        engine::RaycastHit hit;
        isRaycastHitMusicBox =
            engine::Physics::Raycast(engine::Ray(playerCamera->position(), playerCamera->forward()),
                                     hit, raycastDistance, musicBoxLayer);
    }
    // A bad index or an empty slot gives null, which is treated below like a track that has ended.
    engine::AudioSource* track =
        HasTrack(currentTrackIndex) ? musicTracks[currentTrackIndex].get() : nullptr;
    if (track && track->isPlaying()) {
        Show(musicButton, false);
        ShowControls();
        if (gameplayAudioSource && gameplayAudioSource->isPlaying())
            gameplayAudioSource->gameObject().SetActive(false);
    } else {
        HideControls();
        Show(musicButton, isRaycastHitMusicBox);
        if (gameplayAudioSource && !gameplayAudioSource->isPlaying()) {
            // Active first: a source on an inactive object cannot play.
            gameplayAudioSource->gameObject().SetActive(true);
            gameplayAudioSource->Play();
        }
    }
}

void MusicController::ShowControls() {
    Show(musicOffButton, true);
    // With 3 tracks, index 0 offers only next, 1 offers both and 2 offers only previous; the list
    // does not wrap round.
    Show(nextMusicButton, currentTrackIndex < TrackCount() - 1);
    Show(prevMusicButton, currentTrackIndex > 0);
}

void MusicController::HideControls() {
    Show(musicOffButton, false);
    Show(nextMusicButton, false);
    Show(prevMusicButton, false);
}

void MusicController::PlayFirstMusic() {
    // The flag is the one the last Update set, so a press after the player has looked away does
    // nothing.
    if (!isRaycastHitMusicBox || !HasTrack(0)) return;
    PlayTrack(0);
    Show(musicButton, false);
}

void MusicController::PlayNextMusic() {
    if (HasTrack(currentTrackIndex + 1)) PlayTrack(currentTrackIndex + 1);
}

void MusicController::PlayPreviousMusic() {
    if (currentTrackIndex > 0 && HasTrack(currentTrackIndex - 1)) PlayTrack(currentTrackIndex - 1);
}

void MusicController::PlayTrack(int index) {
    if (!HasTrack(index)) return;
    // Stopping all of them keeps two tracks from sounding together, whichever one was playing.
    for (auto& track : musicTracks)
        if (track) track->Stop();
    // The index must change before ShowControls and StoreIndex, which both read it.
    currentTrackIndex = index;
    if (auto& track = musicTracks[index]) track->Play();
    if (gameplayAudioSource) gameplayAudioSource->gameObject().SetActive(false);
    ShowControls();
    StoreIndex();
}

void MusicController::StopMusic() {
    if (HasTrack(currentTrackIndex) && musicTracks[currentTrackIndex])
        musicTracks[currentTrackIndex]->Stop();
    HideControls();
    // Shown without a raycast test; the next Update hides it again if the player does not look at
    // the box.
    Show(musicButton, true);
    if (gameplayAudioSource) {
        gameplayAudioSource->gameObject().SetActive(true);
        gameplayAudioSource->Play();
    }
    StoreIndex();
}

void MusicController::StoreIndex() {
    engine::PreferencesStore& prefs = engine::PreferencesStore::Current();
    prefs.SetInt(TrackKey, currentTrackIndex);
    prefs.Save();
}

} // namespace store
