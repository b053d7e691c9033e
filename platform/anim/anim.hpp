#pragma once
// Everything of the animation and waiting layer in one include.
#include "platform/anim/awaitables.hpp"
#include "platform/anim/ease.hpp"
#include "platform/anim/scheduler.hpp"
#include "platform/anim/task.hpp"
#include "platform/anim/timer.hpp"
#include "platform/anim/tween.hpp"
