// The one header the application includes: the device layer's whole API.
#pragma once

#include "platform/commctrl.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/menu.h"
#include "platform/types.h"
#include "platform/user.h"
