#pragma once

#include <memory>

namespace Quenmar::WrapperLib
{

class BaseController;
class RemoteController;

/// The remote console the standalone application asks for (server "Tarvex3.control"): it
/// drives the whole instance, and its commands run on the library's message thread.
std::unique_ptr<RemoteController> MakeControllerRemoteConsole(BaseController& owner);

} // namespace Quenmar::WrapperLib
