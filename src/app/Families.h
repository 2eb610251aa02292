#pragma once
// The object families of this build: each brings its data module and its
// queue classes through its registration function.

namespace pelmora::exchange {
class TFamilyRegistry;
}

namespace pelmora::app {

// Every family's data module and queue classes, registered once.
const exchange::TFamilyRegistry& ProgramFamilies();

} // namespace pelmora::app
