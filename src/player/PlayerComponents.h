// Registers the screen components of the player module by class name ("CurrentDate", "WLDate")
// so prefab documents can name them. Registration also happens during static initialisation of
// PlayerComponents.cpp; programs call RegisterPlayerComponents() once at start so the linker
// keeps that file whatever the link order. Repeated calls are harmless.
#pragma once

namespace WenloSoft {
void RegisterPlayerComponents();
}
