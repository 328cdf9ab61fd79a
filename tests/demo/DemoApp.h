#pragma once
// A small program on the engine's real screen: the engine's application
// with the platform services, a screen that finds its two containers and
// quits on request, and one scene showing a picture from the asset container.
// Scenes, actors and keys report what reached them into a shared log.
#include <functional>
#include <string>
#include <vector>

#include "common/CActorSprite.h"
#include "common/CEngineApp.h"
#include "common/CEngineScreen.h"

namespace demo {

// What reached the demo's scene and actor, in order ("button:3", "scene:ldown",
// "key:65", ...).
std::vector<std::string>& Log();

// Runs at the start of every idle step of the demo screen, with its number.
extern std::function<void(int frame)> g_onFrame;

// The asset container: entry 0 holds the picture (32 x 32, its top-left
// 8 x 8 corner transparent) and a music piece; damaged: the picture's chunk
// carries another code.
std::string AssetContainer(bool damaged = false);
// The data container: one text entry.
std::string DataContainer();

// Looks for its containers in the working directory, then in "mmpath" or
// the working directory again, then where the user points.
class DemoScreen : public CEngineScreen {
public:
    DemoScreen() : CEngineScreen(".") {}
    // Runs the frame hook, then the engine screen's idle step.
    void Tick() override;

    int nFrames = 0;

protected:
    CScene* MakeFirstScene() override;
};

class DemoScene : public CScene {
public:
    DemoScene(CScreen* screen, CFixed originX, CFixed originY);
    ~DemoScene() override;
    int Load() override;
    int Start() override;
    int Unload() override;
    void Update() override;
    void OnLButtonDown(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    int OnKeyDown(int key) override;

    CSprite* pPicture = nullptr;
    // Application time the scene's logic has seen, in CFixed seconds.
    CFixed nTimeSeen;
};

// The picture: takes clicks on its opaque pixels.
class DemoButton : public CActorSprite {
public:
    DemoButton(CScene* scene, CSprite* picture);
    int WantsMouse(SceneEventRecord* event) override;
    int OnMouse(SceneEventRecord* event) override;
};

class DemoApp : public CEngineApp {
protected:
    CScreen* MakeScreen() override;
};

}  // namespace demo
