// Subsystem placeholder.
