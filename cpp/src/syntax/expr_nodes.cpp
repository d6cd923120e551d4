// Copy, move and destruction of the expression, pattern, statement, block and item nodes, compiled
// once here rather than inlined into every file that handles a tree.
#include <iterator>
#include <type_traits>
#include <utility>

#include "nullwipe/expr.hpp"
#include "syntax/node_members.hpp"

namespace nw::syntax {

NW_DEFINE_SPECIAL_MEMBERS(Child)
NW_DEFINE_SPECIAL_MEMBERS(Expr)
NW_DEFINE_SPECIAL_MEMBERS(Pat)
NW_DEFINE_SPECIAL_MEMBERS(Stmt)
NW_DEFINE_SPECIAL_MEMBERS(Block)
NW_DEFINE_SPECIAL_MEMBERS(Item)

Children::Children(std::vector<Child>&& list) noexcept : std::vector<Child>(std::move(list)) {}
Children::Children(const Children&) = default;
Children::Children(Children&&) noexcept = default;
Children& Children::operator=(const Children&) = default;
Children& Children::operator=(Children&&) noexcept = default;
Children& Children::operator=(std::vector<Child>&& list) noexcept {
  std::vector<Child>::operator=(std::move(list));
  return *this;
}

namespace {

// Moves the children of a node that only `node` still owns into `pending`,
// so that destroying the node recurses no further.
template <class Node>
void take_children(const Ptr<Node>& node, std::vector<Child>& pending) {
  if (!node || node.use_count() != 1) return;
  // Every node is made non-const by make_shared, so this cast is sound.
  Children& children = const_cast<Node&>(*node).children;
  for (Child& child : children) pending.push_back(std::move(child));
  children.clear();
}

}  // namespace

Children::~Children() {
  if (empty()) return;
  try {
    std::vector<Child> pending(std::make_move_iterator(begin()), std::make_move_iterator(end()));
    clear();
    while (!pending.empty()) {
      Child child = std::move(pending.back());
      pending.pop_back();
      std::visit(
          [&](auto& value) {
            using Value = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Value, Ptr<Expr>> || std::is_same_v<Value, Ptr<Pat>> ||
                          std::is_same_v<Value, Ptr<Stmt>> || std::is_same_v<Value, Ptr<Block>> ||
                          std::is_same_v<Value, Ptr<Item>>) {
              take_children(value, pending);
            }
          },
          child);
    }
  } catch (...) {
    // Out of memory for the work list: what is left goes the recursive way.
  }
}

}  // namespace nw::syntax
