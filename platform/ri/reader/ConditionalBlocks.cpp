/*
 * Keeps a stack with one entry per open conditional block. Each entry stores whether its
 * surroundings were taken when it opened, so the top entry alone answers for the whole nesting.
 */
#include "ConditionalBlocks.h"

namespace ri::reader {

void ConditionalBlocks::ifBegin(const Condition& condition) {
    const bool enclosing = taken();
    const bool branch = enclosing && condition();
    blocks_.push_back({enclosing, branch, branch});
}

void ConditionalBlocks::elseIf(std::size_t base, const Condition& condition) {
    if (blocks_.size() <= base) return;
    Block& block = blocks_.back();
    // With conditions false, true, true the second branch sets decided, and the third condition is
    // never called.
    block.branchTaken = block.enclosingTaken && !block.decided && condition();
    block.decided = block.decided || block.branchTaken;
}

void ConditionalBlocks::otherwise(std::size_t base) {
    if (blocks_.size() <= base) return;
    Block& block = blocks_.back();
    block.branchTaken = block.enclosingTaken && !block.decided;
    block.decided = true;
}

void ConditionalBlocks::ifEnd(std::size_t base) {
    if (blocks_.size() > base) blocks_.pop_back();
}

void ConditionalBlocks::closeTo(std::size_t depth) {
    if (blocks_.size() > depth) blocks_.resize(depth);
}

}  // namespace ri::reader
