/*
 * Opens one window and GL context before a suite's first test, and makes each test skip itself
 * when that setup failed. The static members carry the state from one test to the next: the window
 * comes first, then the renderer is initialised, then the mesh cache is created, and teardown goes
 * in reverse. A null renderer_ is the signal SetUp reads, with reason_ holding the message it
 * prints.
 */
#pragma once
// A hidden window with a GL context for renderer tests, on SDL's offscreen driver (EGL through
// Mesa's software rasteriser), so no display server is needed. Shared by every test of a suite.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/adapters/sdl2/SdlWindow.h"
#include "platform/render/Mesh.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/GlResourceCache.h"

namespace corner::test {

class GlContextTest : public ::testing::Test {
public:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;
    // Draws the shared primitive mesh.
    static void UseMesh(engine::gl::DrawItem& d, engine::PrimitiveType type) {
        const engine::Mesh& mesh = *engine::Mesh::Primitive(type);
        d.mesh = resources_->MeshFor(mesh);
        d.localCenter = mesh.bounds.center;
        // The length of the extents vector: (0.5, 0.5, 0.5) gives about 0.87.
        d.radius = mesh.bounds.extents.magnitude();
    }

protected:
    static void SetUpTestSuite() {
        ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        engine::sdl::SdlWindow::UseOffscreenDriver();
        window_ = std::make_unique<engine::sdl::SdlWindow>();
        engine::sdl::WindowOptions o;
        o.width = kWidth;
        o.height = kHeight;
        o.hidden = true;
        o.vsync = false;
        if (!window_->Open(o, reason_)) {
            window_.reset();
            return;
        }
        renderer_ = std::make_unique<engine::gl::GlRenderer>();
        if (!renderer_->Init(reason_)) renderer_.reset();
        resources_ = std::make_unique<engine::gl::GlResourceCache>();
    }
    static void TearDownTestSuite() {
        // GL objects must go while their context exists, so both releases come before window_ is
        // reset. The null checks cover a setup that stopped early.
        if (resources_) resources_->ReleaseAll();
        resources_.reset();
        if (renderer_) renderer_->Release();
        renderer_.reset();
        window_.reset();
    }
    void SetUp() override {
        if (!renderer_) GTEST_SKIP() << "no GL context for renderer tests: " << reason_;
    }

    static inline std::unique_ptr<engine::sdl::SdlWindow> window_;
    static inline std::unique_ptr<engine::gl::GlResourceCache> resources_;
    static inline std::unique_ptr<engine::gl::GlRenderer> renderer_;
    static inline std::string reason_;
};

} // namespace corner::test
