/*
 * Two paths lead to LoadScene: a sequence begun in Start that waits out the timeline's duration,
 * and the skip button's listener, which stops a playing timeline first. With no timeline set no
 * wait begins, so the scene changes only when SkipTimeline or LoadScene is called.
 */
#include "store/flow/TimelineSceneLoader.h"

#include "platform/object/Reflect.h"
#include "platform/scene/SceneManager.h"

namespace store {

CORNER_REGISTER(TimelineSceneLoader) {
    t.Field("timeline", &TimelineSceneLoader::timeline);
    t.Field("sceneName", &TimelineSceneLoader::sceneName);
    t.Field("skipButton", &TimelineSceneLoader::skipButton);
    t.Method("SkipTimeline", &TimelineSceneLoader::SkipTimeline);
    t.Method("LoadScene", &TimelineSceneLoader::LoadScene);
}

void TimelineSceneLoader::Start() {
    if (timeline) StartSequence(WaitForTimeline());
    if (skipButton) skipButton->onClick.AddListener([this] { SkipTimeline(); }, this);
}

engine::Sequence TimelineSceneLoader::WaitForTimeline() {
    co_await engine::WaitForSeconds(timeline ? timeline->duration : 0.0f);
    LoadScene();
}

void TimelineSceneLoader::SkipTimeline() {
    if (timeline && timeline->isPlaying()) timeline->Stop();
    LoadScene();
}

void TimelineSceneLoader::LoadScene() { engine::SceneManager::LoadScene(sceneName); }

} // namespace store
