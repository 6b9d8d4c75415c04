// A scene that makes every request the library writes, with parameters of every class
// and type on the primitives: the input of the round-trip tests.
#pragma once

namespace ri::test {

void writeEveryRequest();

}  // namespace ri::test
