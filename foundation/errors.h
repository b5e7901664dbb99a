// Errors and messages: the exception, numbered messages, the presenter, the system log, server
// instantiation, the program launcher and the profiler.
#pragma once

#include "foundation/event_log.h"
#include "foundation/exception.h"
#include "foundation/messages.h"
#include "foundation/presenter.h"
#include "foundation/profiler.h"
#include "foundation/program_launcher.h"
#include "foundation/server_instance.h"
#include "foundation/systems_table.h"
