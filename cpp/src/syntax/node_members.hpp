// Out-of-line copy, move and destruction for the tree nodes that declare
// them (see syntax.hpp), each in the file of its grammar area.
#pragma once

// Copy assignment builds a copy and moves it in: the same result as the
// member-wise default, without instantiating the variants' own copy
// assignment, which costs more to compile than all the other members together.
#define NW_DEFINE_SPECIAL_MEMBERS(Node)                                    \
  Node::Node(const Node&) = default;                                       \
  Node::Node(Node&&) noexcept = default;                                   \
  Node& Node::operator=(const Node& other) { return *this = Node(other); } \
  Node& Node::operator=(Node&&) noexcept = default;                        \
  Node::~Node() = default;
