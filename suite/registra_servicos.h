// Puts the suite's services over suite.db into the default service factory. Programs call it once
// at start-up, before they create any service.
#pragma once

void RegistraServicosSuite();
