#pragma once

namespace eng {

// Which clock a timer or a wait counts: scaled game time (stops while the time scale is 0) or
// unscaled real time.
enum class TimeKind { Scaled, Unscaled };

}  // namespace eng
