// Keeps a library target valid while a build includes none of its modules.
