/// \file
/// The Kestrum object framework: strings, UTF-8 steps, arrays, points, messages, message
/// handlers, the allocator and internal-error reports. Includes every header of it.
#pragma once

#include "Kestrum/Array.h"
#include "Kestrum/Exceptions.h"
#include "Kestrum/InternalError.h"
#include "Kestrum/Memory.h"
#include "Kestrum/Message.h"
#include "Kestrum/MessageHandler.h"
#include "Kestrum/Point.h"
#include "Kestrum/String.h"
#include "Kestrum/UnicodeString.h"
#include "Kestrum/Utf8Step.h"
