// Registers the UI component classes by name ("Image", "Button", "ScrollRect", ...) so prefab
// documents can name them. Registration also happens during static initialisation of the
// module's UiComponents.cpp; programs call RegisterUiComponents() once at start so the linker
// keeps that file and the names are there whatever the link order. Repeated calls are harmless.
#pragma once

namespace Engine {
void RegisterUiComponents();
}
