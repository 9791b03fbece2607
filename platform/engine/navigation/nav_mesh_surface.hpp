#pragma once
// NavMeshSurface: bakes the walkable surface of its object's meshes and puts it in force
// (NavMesh); NavMeshModifier: how an object takes part in the bake.
//
// The bake: the sources are the meshes (MeshFilter) of the surface's object and its active
// descendants, in world space, except those of objects under a modifier with ignoreFromBuild. The
// horizontal extent of the sources is sampled in square cells of `cellSize`; a cell is walkable
// when a source triangle lies under its centre and no obstacle covers the centre. Obstacles are the
// objects of the loaded scenes under an enabled modifier with overrideArea and an area that is not
// walkable (any area but 0), not ignored from the build: each covers the horizontal world box of
// its box colliders and renderers. The walkable cells, at the height of the highest source point
// under them (a room's floor is flat), are baked for an agent of `agentRadius`
// (engine/navigation/walkable_bake.hpp): the surface keeps that far from the floor's edges and from
// every obstacle, so a character's centre on it keeps its body clear of the furniture.
#include <memory>

#include "engine/component.hpp"
#include "engine/navigation/nav_mesh.hpp"

namespace lv::engine {

class NavMeshModifier final : public Cloneable<NavMeshModifier, Component> {
 public:
  static constexpr int kWalkableArea = 0;
  static constexpr int kNotWalkableArea = 1;

  bool overrideArea = false;
  int area = kWalkableArea;
  bool ignoreFromBuild = false;
};

class NavMeshSurface final : public Cloneable<NavMeshSurface> {
 public:
  // The side of a sampling cell in world units.
  float cellSize = 0.5f;
  // The radius of the agents that walk it.
  float agentRadius = 0.25f;

  // Bakes the surface anew and puts it in force in place of the last one (an empty bake leaves
  // no surface in force).
  void BuildNavMesh();
  // Takes the baked surface out of force and forgets it.
  void RemoveData();
  // The surface of the last bake, or null.
  const std::shared_ptr<NavMeshData>& navMeshData() const { return data_; }
  bool HasData() const { return data_ != nullptr; }

  NavMeshSurface() = default;
  NavMeshSurface(const NavMeshSurface& other)
      : Cloneable(other), cellSize(other.cellSize), agentRadius(other.agentRadius) {}

 protected:
  void OnDestroy() override { RemoveData(); }

 private:
  std::shared_ptr<NavMeshData> data_;
  NavMeshDataInstance instance_;
};

}  // namespace lv::engine
