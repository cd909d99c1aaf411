// Everything a form needs from the layer.
#pragma once

#include "ui/application.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/clock.h"
#include "ui/form.h"
#include "ui/frame.h"
#include "ui/hot_key.h"
#include "ui/image_button.h"
#include "ui/label.h"
#include "ui/list_view.h"
#include "ui/message_box.h"
#include "ui/panel.h"
#include "ui/time_picker.h"
#include "ui/timer.h"
