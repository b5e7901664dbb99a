/*
 * A fake user server for tests, registered in a factory that stays current while ServicosFalsos
 * lives. Each server it creates shares one branch table, so edits made through Filiais() after
 * construction are seen by servers.
 */
#include "foundation/suite/servicos_falsos.h"

namespace {

class UsuarioFalso final : public ITQCN_Usuario {
public:
    explicit UsuarioFalso(std::shared_ptr<TABELA_FILIAIS> filiais) : filiais_(std::move(filiais)) {}
    HRESULT Inicializa(REG_INICIALIZA_USUARIO) override { return S_OK; }
    HRESULT ActiveBranches(uint16_t, TABELA_FILIAIS& tabela) override {
        tabela = *filiais_;
        return S_OK;
    }
    HRESULT ReadUser(uint16_t, REG_USUARIO& usuario) override {
        usuario = REG_USUARIO{};
        // Each user read back is a supervisor, whatever the user number.
        usuario.bSupervisor = true;
        return S_OK;
    }

private:
    std::shared_ptr<TABELA_FILIAIS> filiais_;
};

}  // namespace

ServicosFalsos::ServicosFalsos(std::initializer_list<uint16_t> filiaisVisiveis)
    : filiais_(std::make_shared<TABELA_FILIAIS>()) {
    // Branch f is marked visible by setting the entry at kInicioTabelaFiliais + f to 1.
    for (uint16_t f : filiaisVisiveis) {
        (*filiais_)[kInicioTabelaFiliais + f] = 1;
    }
    // Capturing a copy of the shared pointer, not this, keeps the table alive for any server that
    // outlives this object.
    auto filiais = filiais_;
    fabrica_.Registra(ITQCN_Usuario::kClasse,
                      [filiais] { return std::make_unique<UsuarioFalso>(filiais); });
}
