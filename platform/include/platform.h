// The one header the application includes: the device layer's whole API.
#pragma once

#include "platform/types.h"
#include "platform/kernel.h"
#include "platform/menu.h"
#include "platform/gdi.h"
#include "platform/user.h"
#include "platform/controls.h"
#include "platform/commctrl.h"
