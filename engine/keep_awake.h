// The one owner of the keep-awake state: whether the program is active, the daily schedule (the
// times the user chose, and the bounds the check uses), the worker's life (made frozen, unfrozen,
// frozen, stopped, its end) and the rule that one error box at a time is up. Windows show this
// state and hand the user's intents to it; they never hold a copy of it. UI thread only.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/horario.h"
#include "engine/observers.h"
#include "engine/worker.h"

namespace engine {

// Where the user's session stands, as the system tells it.
enum class Sesion { Abierta, Bloqueada, Desconectada };

// What the views say under "Tizmo activo" when the key alone may not keep the computer awake, or
// the session keeps it from reaching the system at all.
enum class Aviso {
  Ninguno,
  TeclaNoLlega,              // presses do not move the system's last-input time
  SesionBloqueada,           // held awake all the same
  SesionBloqueadaSuspender,  // the user allows sleep while locked
  SesionDesconectada,
};

// An activation for a while: until a wall-clock time, or while a process runs. Either ends it as
// "Desactivar" does; any manual choice, the schedule put in force and every other road to
// inactive end it too, without a word.
struct Limite {
  enum class Tipo { Ninguno, Hora, Proceso };
  Tipo tipo = Tipo::Ninguno;
  std::chrono::system_clock::time_point fin{};  // Tipo::Hora
  std::wstring
      proceso;  // Tipo::Proceso: its image's file name ("build.exe"), or how else to name it
  friend bool operator==(const Limite&, const Limite&) = default;
};

// Why the program is active, as the views say it.
enum class Motivo {
  Ninguno,    // inactive
  AMano,      // a choice with no end: "Activar", an order, the hotkey
  Hora,       // an activation for a while, until a time
  Proceso,    // an activation for a while, while a process runs
  Programas,  // one of the programs the user listed runs
  Horario,    // the schedule, inside its window
};

// Whether two programs' file names are the same file name, as the system compares them: case
// aside (of the Latin letters, which is what a name is typed with).
bool MismoPrograma(std::wstring_view a, std::wstring_view b) noexcept;

class KeepAwake {
 public:
  // Makes the worker, frozen, with `running` as its run flag. Throws std::system_error when the
  // thread cannot be created.
  using WorkerFactory = std::function<std::unique_ptr<Worker>(std::atomic<bool>& running)>;
  // Tells the user that the worker could not be made; returns once the report is dismissed.
  using FailureReport = std::function<void()>;

  // The schedule starts out of force with `ahora`, the time of day at start-up, as both bounds.
  KeepAwake(WorkerFactory makeWorker, FailureReport reportFailure, double ahora);
  // Stops the worker and waits for it, which takes milliseconds.
  ~KeepAwake();
  KeepAwake(const KeepAwake&) = delete;
  KeepAwake& operator=(const KeepAwake&) = delete;

  // `changed` runs after every change of the state or the schedule, until the token is dropped.
  [[nodiscard]] Subscription Observe(std::function<void()> changed);
  // `changed` runs after each of the user's changes of the schedule: Habilitar, Deshabilitar and
  // the manual choices that take it out of force. Never for the check, for Restaurar, nor for the
  // end of an activation for a while.
  [[nodiscard]] Subscription ObserveSchedule(std::function<void()> changed);

  // `changed` runs after each change of RetieneSistema(), with its new value, until the token is
  // dropped. The execution state follows it.
  [[nodiscard]] Subscription ObserveRetencion(std::function<void(bool retener)> changed);

  // `ended` runs when an activation for a while reaches its end (the time, or the process's end),
  // with the limit that ended, after the views have been told; never for the other roads out.
  [[nodiscard]] Subscription ObserveFin(std::function<void(const Limite&)> ended);

  // `changed` runs after each change of the programs listed (Vigilar, Olvidar); never for
  // RestaurarProgramas.
  [[nodiscard]] Subscription ObserveProgramas(std::function<void()> changed);

  bool Activo() const noexcept { return activo_; }
  Motivo MotivoActual() const noexcept;
  // While the schedule is the reason: whether its window ends tomorrow, as of the last look (one
  // across midnight, before midnight).
  bool HorarioTerminaManana() const noexcept;
  // The end of the activation that runs; Tipo::Ninguno while inactive or active with no end.
  const Limite& LimiteActual() const noexcept { return limite_; }
  // Whether the system is to be held awake (sleep and hibernation kept away, whether the key
  // reaches the system or not): while active, unless the session is locked and the user allows
  // sleep then, and never once the program is closing.
  bool RetieneSistema() const noexcept;
  // What the views say under the state; Ninguno while inactive.
  Aviso AvisoActual() const noexcept;
  bool PermiteSuspenderBloqueada() const noexcept { return permitirSuspenderBloqueada_; }
  // The bounds the check uses, and whether the schedule is in force.
  const Horario& HorarioVigente() const noexcept { return horario_; }
  // The schedule as the user chose it: the times and days last chosen (which Deshabilitar keeps
  // while it sets the bounds to 0), and whether it is in force. What is remembered, and what the
  // panel shows.
  Horario Elegido() const noexcept {
    return {.desde = elegido_.desde,
            .hasta = elegido_.hasta,
            .habilitado = horario_.habilitado,
            .dias = elegido_.dias};
  }
  // The programs whose running keeps the program active, as the user listed them ("obs64.exe").
  const std::vector<std::wstring>& Programas() const noexcept { return programas_; }
  // The ones of them that run now, in the list's order, each named as its running file is.
  const std::vector<std::wstring>& ProgramasEnMarcha() const noexcept { return enMarcha_; }
  // Whether an eye light may come on: a change posted just before a freeze or a stop can arrive
  // after it, and then it may only go dark.
  bool LucesPermitidas() const noexcept;

  // Makes the worker frozen; reports a failure and goes on without one.
  void CrearHilo();
  // Active: the worker runs its cycle. A worker that ended or was never made is made anew first;
  // if that fails the state stays as it was.
  void Activar();
  // Inactive: the worker frozen.
  void Desactivar();
  // The user's own choice, which takes the schedule out of force (its bounds stay).
  void ActivarAMano();
  void DesactivarAMano();
  // The user's choice of an activation for a while, which also takes the schedule out of force:
  // until `fin` on the wall clock (which sleep and clock changes do not stretch), or until
  // TerminoProceso; `proceso` names the process for the views. If no worker can be made the state
  // stays as it was.
  void ActivarHasta(std::chrono::system_clock::time_point fin);
  void ActivarMientras(std::wstring proceso);
  // The once-a-second look at the clock: an end that has come ends the activation (ComprobarFin),
  // the schedule acts (ComprobarHorario), and a new day is told to the views, whose "mañana" of
  // an end may have become today.
  void Mirar(Momento ahora);
  // An end that has come (or passed while the computer slept) ends the activation.
  void ComprobarFin(std::chrono::system_clock::time_point ahora);
  // The process that an activation ran for has ended.
  void TerminoProceso();
  // The schedule an earlier run left, in place of the start-up one, before anything acts on it.
  // Times and bounds in whole minutes; nobody is told.
  void Restaurar(const Horario& horario);
  // The user's choice of times and days, put in force as the bounds; or kept while the schedule
  // goes out of force with both bounds 0. No day chosen is a schedule that keeps the program
  // inactive.
  void Habilitar(double desde, double hasta, Dias dias = kTodosLosDias);
  void Deshabilitar(double desde, double hasta, Dias dias = kTodosLosDias);
  // The once-a-second check at the moment `now`.
  void ComprobarHorario(Momento now);
  // The list an earlier run left, before anything acts on it; nobody is told.
  void RestaurarProgramas(std::vector<std::wstring> programas);
  // The user's choice: `programa` joins the list (once, whatever its case), or leaves it.
  void Vigilar(std::wstring programa);
  void Olvidar(std::wstring_view programa);
  // The watch's news: the listed programs that run now. A change of them decides as the schedule's
  // bounds do: some run, active; none, inactive unless the schedule in force wants it active. Until
  // the next change a choice by hand holds, and an activation for a while gives way to it.
  void EnMarcha(std::vector<std::wstring> enMarcha);
  // The worker's notice that it ended after an error: shows the program inactive, unless a fresh
  // worker has started meanwhile.
  void FinHilo();
  // Whether the last press moved the system's last-input time. One that did not is shown until one
  // that does; a report that comes while inactive is late and changes nothing.
  void TeclaLlego(bool llego);
  // The system's news of the session.
  void CambioDeSesion(Sesion sesion);
  // The user's choice (remembered by whoever listens): while the session is locked, let the system
  // sleep as usual.
  void PermitirSuspenderBloqueada(bool permitir);

  // Closing: lets the system go, tells a live worker to stop and returns whether there was one.
  // Esperar then gives it `timeout` to end and lets it go.
  bool Detener();
  void Esperar(std::chrono::milliseconds timeout);

 private:
  bool HiloVivo() const noexcept { return Hilo && Hilo->Alive(); }
  void Encender();
  void Apagar();
  void Avisar();
  void AvisarHorario();
  void RevisarRetencion();
  // An activation for a while: from inactive or from active, `limite` then its end.
  void ActivarConLimite(Limite limite);
  // Whether the schedule in force wants the program active at the last look.
  bool HorarioLoQuiere() const noexcept;
  void Terminar();

  WorkerFactory makeWorker_;
  FailureReport reportFailure_;
  bool activo_ = false;
  bool teclaNoLlega_ = false;
  Sesion sesion_ = Sesion::Abierta;
  bool permitirSuspenderBloqueada_ = false;
  bool cerrando_ = false;
  bool retenido_ = false;  // what the observers of the retention were last told
  Horario horario_;
  Horario elegido_;  // only its times and days: whether in force is horario_'s
  Limite limite_;
  int diaVisto_ = -1;             // the day of the week at the last look
  std::optional<Momento> visto_;  // the last look, for the schedule's reason
  std::vector<std::wstring> programas_;
  std::vector<std::wstring> enMarcha_;
  // While the report of a failed creation is up, its box's message loop still runs the timer and
  // could run the buttons: they do nothing until it is dismissed, or each would stack a box.
  bool informandoError_ = false;
  Observers<> views_;
  Observers<> scheduleChanged_;
  Observers<bool> retencion_;
  Observers<const Limite&> fin_;
  Observers<> programasChanged_;
  // The run flag belongs to the worker in Hilo; with no worker it stays clear. Declared before
  // the worker, which holds a reference to it.
  std::atomic<bool> Ejecutando{false};
  std::unique_ptr<Worker> Hilo;
};

}  // namespace engine
