// The logger simulator: plays a catalogue model on a pseudo-terminal.
#pragma once

namespace quilm::sim {}
