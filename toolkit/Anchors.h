#pragma once
// The edges of its parent that a control keeps its distance to, and the rule that every backend
// follows when the parent is resized. Plain C++.
#include "toolkit/Bounds.h"

// Held to both left and right a control widens and narrows with its parent; to the right alone it
// moves with the parent's right edge; likewise for top and bottom.
using TAnchors = unsigned;
enum TAnchorKind : TAnchors {
  akLeft = 1u << 0,
  akTop = 1u << 1,
  akRight = 1u << 2,
  akBottom = 1u << 3,
};

// The distances kept to the parent's right and bottom edges.
struct TAnchorDistances {
  int Right = 0;
  int Bottom = 0;

  friend bool operator==(const TAnchorDistances&, const TAnchorDistances&) = default;
};

// Only the right and bottom edges need keeping: left and top hold by themselves.
inline bool FollowsParent(TAnchors Anchors) {
  return (Anchors & (akRight | akBottom)) != 0;
}

// The distances a control at Bounds has to the edges of a client area of ParentWidth by
// ParentHeight.
TAnchorDistances AnchorDistances(const TBounds& Bounds, int ParentWidth, int ParentHeight);

// Where a control at Bounds goes once its parent's client area is ParentWidth by ParentHeight,
// keeping the distances Kept to the edges it is anchored to; a size never goes below 0.
TBounds FollowParent(const TBounds& Bounds, TAnchors Anchors, const TAnchorDistances& Kept,
                     int ParentWidth, int ParentHeight);
