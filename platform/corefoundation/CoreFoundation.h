#pragma once
// The whole CoreFoundation interface of Corvane's layer.
#include "platform/corefoundation/CFArray.h"
#include "platform/corefoundation/CFBase.h"
#include "platform/corefoundation/CFData.h"
#include "platform/corefoundation/CFDate.h"
#include "platform/corefoundation/CFDictionary.h"
#include "platform/corefoundation/CFError.h"
#include "platform/corefoundation/CFNumber.h"
#include "platform/corefoundation/CFPropertyList.h"
#include "platform/corefoundation/CFRunLoop.h"
#include "platform/corefoundation/CFStream.h"
#include "platform/corefoundation/CFString.h"
#include "platform/corefoundation/CFURL.h"
