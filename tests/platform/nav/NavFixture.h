#pragma once
// Nav tests build real meshes from boxes: NavTestBox gives its object's box to the nav builder
// through a geometry provider the fixture registers, as colliders do in the game.
#include <string>

#include "platform/core/Log.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavigationSystem.h"
#include "tests/support/EngineFixture.h"

namespace corner::test {

class NavTestBox : public engine::Component {
    CORNER_COMPONENT(NavTestBox, engine::Component)
public:
    engine::Vector3 center;
    engine::Vector3 size{1, 1, 1};
};

class NavFixture : public EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads a scene of these objects (a JSON list body) through the scene manager, so the mesh
    // is built by the scene-load hook as in the game.
    bool LoadScene(const std::string& objects, const std::string& name = "Nav");

    // A 10 x 10 m floor with its top at y = 0, and a 6 m wide, 2 m high, 0.6 m deep wall
    // across its middle (x in [-3, 3], z in [-0.3, 0.3]).
    static std::string FloorAndWall();
    static std::string Agent(const std::string& name, engine::Vector3 at,
                             const std::string& fields = "");

    engine::NavMeshAgent* AgentNamed(const std::string& name);

    int provider_ = 0;
};

// True when the point lies within `margin` of the wall's footprint.
bool NearWall(const engine::Vector3& p, float margin);
// Distance seen from above: the mesh surface sits up to one cell height above the floor.
float FlatDistance(const engine::Vector3& a, const engine::Vector3& b);

} // namespace corner::test
