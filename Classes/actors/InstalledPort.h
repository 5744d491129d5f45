#pragma once

// The installed implementation of a port, or the port's own default (which answers "none" and
// does nothing). Port derives from InstalledPort<Port> and is default-constructible.
template <class Port>
class InstalledPort {
 public:
  static Port& get()
  {
    Port* port = installed();
    return port ? *port : fallback();
  }
  // Not owned; null puts the default back.
  static void install(Port* port) { installed() = port; }

 private:
  static Port*& installed()
  {
    static Port* port = nullptr;
    return port;
  }
  static Port& fallback()
  {
    static Port none;
    return none;
  }
};
