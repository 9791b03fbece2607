#pragma once
// NavMeshSurface: bakes the walkable surface of its object's meshes and puts it in force
// (NavMesh); NavMeshModifier: how an object takes part in the bake.
//
// The bake: the sources are the meshes (MeshFilter) of the surface's object and its active
// descendants, in world space, except those of objects under a modifier with ignoreFromBuild. The
// horizontal extent of the sources is sampled in square cells of `cellSize`; a cell is walkable
// when a source triangle lies under its centre. The walkable cells, at the height of the highest
// source point under them (a room's floor is flat), are the floor, baked in tiles for an agent of
// `agentRadius` (engine/navigation/walkable_tile_cache.hpp): the surface keeps that far from the
// floor's edges and from every obstacle, so a character's centre on it keeps its body clear of the
// furniture. Obstacles are the objects of the loaded scenes under an enabled modifier with
// overrideArea and an area that is not walkable (any area but 0), not ignored from the build: each
// cuts the world box of its box colliders and of its renderers. The floor's tiles are kept: a bake
// of the same floor (a piece placed, moved or taken away) cuts again only the tiles of the
// obstacles that came or went.
#include <memory>
#include <vector>

#include "engine/component.hpp"
#include "engine/navigation/nav_mesh.hpp"

namespace lv::engine {

class WalkableTileCache;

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

  // The floor's tiles of the last bake (null before it, or when nothing was walkable).
  const WalkableTileCache* floorTiles() const { return floor_.get(); }

  NavMeshSurface();
  ~NavMeshSurface() override;
  NavMeshSurface(const NavMeshSurface& other);

 protected:
  void OnDestroy() override { RemoveData(); }

 private:
  std::shared_ptr<NavMeshData> data_;
  NavMeshDataInstance instance_;
  std::unique_ptr<WalkableTileCache> floor_;
  std::vector<Rect> floorCells_;
  float floorHeight_ = 0;
};

}  // namespace lv::engine
