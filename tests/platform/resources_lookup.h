// Finding entries of the generated resource tables by name, as the layer does (case ignored).
#pragma once

#include "platform/resources.h"

#include <string>
#include <strings.h>

inline const layer::ResDialog *FindDialog(const char *name)
{
    const layer::ResourceTable &t = layer::ProgramResources;
    for (int i = 0; i < t.dialogCount; ++i)
        if (t.dialogs[i].name && strcasecmp(t.dialogs[i].name, name) == 0) return &t.dialogs[i];
    return nullptr;
}

inline const layer::ResBlob *FindBlob(const layer::ResBlob *blobs, int count, const char *name)
{
    for (int i = 0; i < count; ++i)
        if (strcasecmp(blobs[i].name, name) == 0) return &blobs[i];
    return nullptr;
}
