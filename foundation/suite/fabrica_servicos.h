// The service factory: business code creates every suite data service through it, by the
// service's class name, as it would create a COM class. Programs register the classes they
// provide at start-up; tests install a factory of their own that hands out fakes.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "foundation/hresult.h"
#include "foundation/suite/erros_suite.h"

// Base of every service interface; a service lives until its owner destroys it (the release).
class ServicoSuite {
  public:
    virtual ~ServicoSuite() = default;
};

class FabricaServicos {
  public:
    using Criador = std::function<std::unique_ptr<ServicoSuite>()>;

    // Registers (or replaces) the creator of a class.
    void Registra(std::string_view classe, Criador criador);

    // Registers the creator of the class of interface I (I::kClasse).
    template <class I, class Implementacao>
    void Registra() {
        Registra(I::kClasse, [] { return std::unique_ptr<ServicoSuite>(new Implementacao()); });
    }

    // A new object of the class: REGDB_E_CLASSNOTREG when the class is not registered,
    // E_OUTOFMEMORY when its creator gives nothing.
    HRESULT Cria(std::string_view classe, std::unique_ptr<ServicoSuite>& servico) const;

  private:
    mutable std::mutex trava_;
    std::map<std::string, Criador, std::less<>> criadores_;
};

// The factory programs register their classes in at start-up.
FabricaServicos& FabricaServicosPadrao();
// The factory business code creates services through: the default one unless another is set.
FabricaServicos& FabricaServicosAtual();
// Makes `fabrica` the current factory (nullptr: the default one again); returns the previous one.
FabricaServicos* DefineFabricaServicos(FabricaServicos* fabrica);

// Creates the service of interface I through the current factory; E_NOINTERFACE when the class
// registered under I::kClasse does not implement I.
template <class I>
HRESULT CriaServico(std::unique_ptr<I>& servico) {
    std::unique_ptr<ServicoSuite> objeto;
    const HRESULT hr = FabricaServicosAtual().Cria(I::kClasse, objeto);
    if (FAILED(hr)) {
        return hr;
    }
    I* interface = dynamic_cast<I*>(objeto.get());
    if (interface == nullptr) {
        return E_NOINTERFACE;
    }
    objeto.release();
    servico.reset(interface);
    return S_OK;
}

// Creates the service of interface I and runs `inicializa(service)`; `servico` holds the service
// only when both succeed (it is emptied first). The HRESULT of the failing step, or S_OK.
template <class I, class Inicializacao>
HRESULT CriaEInicializa(std::unique_ptr<I>& servico, Inicializacao&& inicializa) {
    servico.reset();
    std::unique_ptr<I> novo;
    HRESULT hr = CriaServico(novo);
    if (SUCCEEDED(hr)) {
        hr = inicializa(*novo);
    }
    if (SUCCEEDED(hr)) {
        servico = std::move(novo);
    }
    return hr;
}

// Makes a factory current for its lifetime (tests with fakes) and restores the previous one.
class FabricaServicosTemporaria : public FabricaServicos {
  public:
    FabricaServicosTemporaria() : anterior_(DefineFabricaServicos(this)) {}
    ~FabricaServicosTemporaria() { DefineFabricaServicos(anterior_); }
    FabricaServicosTemporaria(const FabricaServicosTemporaria&) = delete;
    FabricaServicosTemporaria& operator=(const FabricaServicosTemporaria&) = delete;

  private:
    FabricaServicos* anterior_;
};
