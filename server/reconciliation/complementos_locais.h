// The complement texts of this machine's companies (IEntryComplements over their accounting
// folders), registered by the programs that read them: the server, and the desktop client unless
// its office's server is another machine.
#pragma once

// Registers them in the default service factory.
void RegistraComplementosLocais();
