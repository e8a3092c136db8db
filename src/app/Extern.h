#pragma once
// Every free helper of the application core in one include.

#include "app/ExternFormat.h"
#include "app/ExternGeometry.h"
#include "app/ExternNumber.h"
#include "app/ExternSplit.h"
#include "app/ExternTime.h"
