// Which branch of each open IfBegin block a read takes, as a renderer takes them: the
// first branch whose condition holds, else the Else branch, if any. Inside a branch
// that is not taken nothing is taken, and no condition there is evaluated.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace ri::reader {

class ConditionalBlocks {
  public:
    using Condition = std::function<bool()>;

    void ifBegin(const Condition& condition);
    // These act on the innermost block only when it is above `base`, the blocks that
    // were open when the file being read began: a file does not decide the branches of
    // the file that read it.
    void elseIf(std::size_t base, const Condition& condition);
    void otherwise(std::size_t base);
    void ifEnd(std::size_t base);
    // Closes the blocks above `depth`, which a file left open at its end.
    void closeTo(std::size_t depth);

    std::size_t depth() const { return blocks_.size(); }
    // Whether what is read now stands in the taken branch of every open block.
    bool taken() const { return blocks_.empty() || (blocks_.back().enclosingTaken && blocks_.back().branchTaken); }

  private:
    struct Block {
        bool enclosingTaken;
        bool branchTaken;
        bool decided;  // a branch of this block was taken already
    };
    std::vector<Block> blocks_;
};

}  // namespace ri::reader
