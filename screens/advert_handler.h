#pragma once
#include "runtime/ad_client.h"

namespace drift {

struct Context;

/// The menu's advert handler. It uses only process-wide state, so events that arrive after the
/// menu was left are still handled safely.
AdClient::Handler makeAdvertHandler(Context& ctx);

}  // namespace drift
